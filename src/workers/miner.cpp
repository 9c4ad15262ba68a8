/*
 * Plugs the miner into the shared harvester cycle by forwarding its methods, and adds its own home
 * animation and stone delivery.
 */
#include "workers/miner.h"

#include "economy/resources.h"
#include "economy/rock.h"
#include "game_rules.h"
#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "progress/saturating.h"

// The harvester books its retry by the name in searchMethod, so "chooserock" must stay the same in
// both places.
CH_REGISTER_COMPONENT(miner) {
  t.field("barn", &miner::barn);
  t.field("rockmined", &miner::rockmined);
  t.field("rocks", &miner::rocks, rules::items());
  t.method("checkstatus", &miner::checkstatus);
  t.method("chooserock", &miner::chooserock);
  t.method("doneslash", &miner::doneslash);
  t.method("backtobarn", &miner::backtobarn);
}

void miner::start() {
  harvester<miner>::takeParts(*this);
  if (animator) animator->play("walk");
  chooserock();
}

void miner::chooserock() { harvester<miner>::search(*this); }
void miner::doneslash() { harvester<miner>::blow(*this); }
void miner::backtobarn() { harvester<miner>::headHome(*this); }
void miner::frameStep() { harvester<miner>::step(*this); }

ch::Animator* miner::homeAnimator(miner& w) { return w.barn ? w.barn->getComponent<ch::Animator>() : nullptr; }

// Loading just before adding keeps stone saved elsewhere in the meantime: a saved 12 becomes 17.
// The counter is refreshed after the save.
void miner::deliver(miner& w) {
  w.levelLoader.LoadRock();
  w.levelLoader.rock = saturatingAdd(w.levelLoader.rock, delivery);
  w.levelLoader.SaveRock();
  if (w.resources) w.resources->updaterock();
}
