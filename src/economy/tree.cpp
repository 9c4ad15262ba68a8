/*
 * Wears a tree down hit by hit and grows it back. cut() and cutwc() share wearDown(), whose
 * felling hit schedules rebirth(); cut() adds chips and wood.
 */
#include "economy/tree.h"

#include "economy/harvest.h"
#include "economy/pickup.h"
#include "game_rules.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/fields.h"
#include "platform/fx/particle_effect.h"

using namespace ch;

CH_REGISTER_COMPONENT(tree) {
  t.field("rebirthtime", &tree::rebirthtime, rules::seconds());
  t.field("cutnum", &tree::cutnum, rules::count());
  t.field("woods", &tree::woods, rules::items());
  t.field("player", &tree::player);
  t.method("cut", &tree::cut);
  t.method("cutwc", &tree::cutwc);
  t.method("rebirth", &tree::rebirth);
}

void tree::start() { animator = object().getComponentInChildren<Animator>(true); }

void tree::wearDown() {
  ch::playSound(*this, "chop");
  // Lowered before the stage is chosen, since the stage is 4 minus the hits left: 3 left plays
  // "treecut1", 0 left "treecut4".
  --cutnum;
  playHarvestStage(animator, "treecut", cutnum);
  if (cutnum == 0) {
    invoke("rebirth", rebirthtime);
    setHarvestSolid(object(), false);
  }
}

void tree::cut() {
  if (auto* chips = object().getComponentInChildren<ParticleEffect>()) chips->play();
  wearDown();
  pickup::releaseThree(woods, woodnum, player);
}

void tree::cutwc() { wearDown(); }

void tree::rebirth() {
  if (animator) animator->play("treeidle");
  // A count above 4 would leave the first hit without a stage.
  cutnum = 4;
  setHarvestSolid(object(), true);
}
