/*
 * Relays trigger contacts to the Player that start looked up among the parents, so a contact that
 * arrives without that Player is dropped.
 */
#include "hero/reach.h"

#include "combat/combattags.h"
#include "hero/player.h"
#include "platform/core/contact.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"

CH_REGISTER_COMPONENT(reach) {}

void reach::start() { player_ = object().getComponentInParent<Player>(); }

bool reach::passes(const ch::ContactInfo& c) const {
  // Fighters' bodies only: their own volumes already reach the hero's body directly.
  return player_ && c.other && !c.otherIsTrigger && (c.otherHasTag(combattags::Enemy) || c.otherHasTag(combattags::machineE));
}

void reach::triggerInside(const ch::ContactInfo& c) {
  if (passes(c)) player_->triggerInside(c);
}

void reach::triggerLeave(const ch::ContactInfo& c) {
  // Uses the same filter as triggerInside, so the Player hears of leaving for the same kinds of
  // contact.
  if (passes(c)) player_->triggerLeave(c);
}
