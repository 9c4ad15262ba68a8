/*
 * Counts a rock's hits down and restores it through a delayed call. cut() and cutwc() share
 * wearDown(), differing in regrowth delay and in whether stones fly out.
 */
#include "economy/rock.h"

#include "economy/harvest.h"
#include "economy/pickup.h"
#include "game_rules.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/fields.h"

using namespace ch;

CH_REGISTER_COMPONENT(Rock) {
  t.field("cutnum", &Rock::cutnum, rules::count());
  t.field("rocks", &Rock::rocks, rules::items());
  t.field("player", &Rock::player);
  t.method("cut", &Rock::cut);
  t.method("cutwc", &Rock::cutwc);
  t.method("rebirth", &Rock::rebirth);
}

void Rock::start() { animator = object().getComponentInChildren<Animator>(true); }

void Rock::wearDown(float rebirthDelay) {
  ch::playSound(*this, "rock_hit");
  --cutnum;
  playHarvestStage(animator, "rockhit", cutnum);
  // Tested for exactly 0, so a hit on an already broken rock takes the count to -1 and schedules
  // no second rebirth.
  if (cutnum == 0) {
    invoke("rebirth", rebirthDelay);
    setHarvestSolid(object(), false);
  }
}

void Rock::cut() {
  wearDown(heroRebirth);
  pickup::releaseThree(rocks, rocknum, player);
}

void Rock::cutwc() { wearDown(minerRebirth); }

void Rock::rebirth() {
  if (animator) animator->play("rockidle");
  cutnum = 4;
  setHarvestSolid(object(), true);
}
