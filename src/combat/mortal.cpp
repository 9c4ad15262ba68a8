/*
 * Ties health, bar and tag together for a hit, a fall and a revival; loseHealth only reports the
 * bar's value, leaving the fall to its caller.
 */
#include "combat/mortal.h"

#include "combat/combattags.h"
#include "combat/fighter.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_object.h"

float mortal::refreshBar() { return fighter::setBar(hpslider, hp, fhp); }
void mortal::showBar() { fighter::showBar(hpslider, hp); }
void mortal::hideBar() { fighter::hideBar(hpslider); }

float mortal::loseHealth(float amount) {
  // No clamp here: 0.5 health less 2 leaves hp at -1.5.
  hp -= amount;
  return refreshBar();
}

void mortal::fallen() {
  ch::playSound(*this, "fall");
  hideBar();
  dead = true;
  object().setTag(combattags::Untagged);
}

void mortal::revived(const char* tag) {
  hp = fhp;
  dead = false;
  object().setTag(tag);
}
