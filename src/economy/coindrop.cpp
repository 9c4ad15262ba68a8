/*
 * Supplies the coin's stockpile step, which pickup::arrive() calls once per landing.
 */
#include "economy/coindrop.h"

#include "economy/resources.h"
#include "platform/core/fields.h"
#include "progress/saturating.h"

CH_REGISTER_COMPONENT(coindrop) {
  t.field("player", &coindrop::player);
  t.method("explosion", &coindrop::explosion);
  t.method("absorb", &coindrop::absorb);
}

void coindrop::addUnit() {
  levelLoader.LoadCoin();
  // Saved before updatecoin(), which reads the store and not this copy.
  levelLoader.coin = saturatingAdd(levelLoader.coin, 1);
  levelLoader.SaveCoin();
  if (resources) resources->updatecoin();
}
