/*
 * Shoots at one hero or soldier at a time and counts the catapult stones that bring the outpost
 * down. The trigger calls set tempEnemy and attack, which frameStep() uses to turn the crossbow
 * and fire, and release() clears both together. Stones arrive through particleHit() and count only
 * once checkTurn() has set open_. The saved outpost count links the outposts: off() raises it, and
 * that opens the next one.
 */
#include "enemies/outpost.h"

#include "combat/combattags.h"
#include "combat/fighter.h"
#include "game_rules.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/fx/particle_effect.h"

using namespace ch;
namespace tags = combattags;

CH_REGISTER_COMPONENT(outpost) {
  t.field("outpostnum", &outpost::outpostnum, rules::count(0, 2));
  t.field("crossbow", &outpost::crossbow);
  t.field("outposthit", &outpost::outposthit, rules::count(0, 6));
  t.field("shoot", &outpost::shoot);
  t.field("dmg", &outpost::dmg, rules::damage());
  t.field("guards", &outpost::guards, rules::items());
  t.method("hit", &outpost::hit);
  t.method("off", &outpost::off);
}

void outpost::start() {
  if (!animator) animator = object().getComponent<Animator>();
  levelLoader.Loadoutpost();
  // With a saved count of 1, outpost 0 is switched off here with its guards, outpost 1 opens in
  // checkTurn(), and outpost 2 waits untagged.
  if (outpostnum < levelLoader.outpost) {
    object().setActive(false);
    for (SceneObject* g : guards)
      if (g) g->setActive(false);
    return;
  }
  object().setTag(tags::Untagged);
  checkTurn();
}

void outpost::checkTurn() {
  levelLoader.Loadoutpost();
  if (outpostnum != levelLoader.outpost) return;
  open_ = true;
  object().setTag(tags::outpost);
}

void outpost::frameStep() {
  // Assigned but no longer resolving: without the release attack would stay true, and
  // triggerInside() would refuse every new target.
  if (tempEnemy.assigned() && !tempEnemy) release();  // taken out of the scene
  if (!open_) checkTurn();
  if (!attack || !tempEnemy) return;
  if (crossbow)
    if (fighter::turretStep(*crossbow, tempEnemy->position(), shoot, shoottime, static_cast<float>(scene().time()),
                            scene().deltaTime()))
      ch::playSound(*this, "tower_shot");
  if (!tempEnemy->activeInHierarchy()) release();
}

void outpost::triggerInside(const ContactInfo& c) {
  if (attack || !c.other) return;
  if (c.otherHasTag(tags::Player) || c.otherHasTag(tags::Guard)) {
    tempEnemy = c.other;
    attack = true;
  }
}

void outpost::triggerLeave(const ContactInfo& c) {
  // Any hero or soldier leaving frees it, whether or not it was the one aimed at.
  if (c.other && (c.otherHasTag(tags::Player) || c.otherHasTag(tags::Guard))) release();
}

void outpost::release() {
  tempEnemy = nullptr;
  attack = false;
}

void outpost::particleHit(SceneObject& effect) {
  if (effect.compareTag(tags::catapult)) hit();
}

void outpost::hit() {
  // Out of turn a stone leaves no mark: the saved count could not restore it.
  if (!open_) return;
  if (outposthit >= 0 && outposthit < stages) {
    static const char* const states[stages] = {"outposthit1", "outposthit2", "outposthit3",
                                               "outposthit4", "outposthit5", "outposthit6"};
    if (animator) animator->play(states[outposthit]);
    // The stage counts from 0, so the sixth stone finds outposthit at 5, plays "outposthit6" and
    // schedules off(). Stones landing in the second before that find 6 and skip this block, so
    // off() is not scheduled twice.
    if (outposthit == stages - 1) invoke("off", 1.f);
  }
  ++outposthit;
}

void outpost::off() {
  object().setActive(false);
  levelLoader.Loadoutpost();
  levelLoader.outpost += 1;
  levelLoader.Saveoutpost();
}
