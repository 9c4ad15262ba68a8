/*
 * Supplies the stone's stockpile step, run by pickup::arrive() on landing.
 */
#include "economy/rocks.h"

#include "economy/resources.h"
#include "platform/core/fields.h"
#include "progress/saturating.h"

CH_REGISTER_COMPONENT(rocks) {
  t.field("player", &rocks::player);
  t.method("explosion", &rocks::explosion);
  t.method("absorb", &rocks::absorb);
}

void rocks::addUnit() {
  // Loading first keeps stones that other pickups saved in the meantime.
  levelLoader.LoadRock();
  levelLoader.rock = saturatingAdd(levelLoader.rock, 1);
  levelLoader.SaveRock();
  if (resources) resources->updaterock();
}
