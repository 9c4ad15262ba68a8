/*
 * Gives the shared `harvester` routine its woodcutter side: the script calls and the frame step
 * pass this worker to it, and it works through the private hooks in the header. `start` lets it
 * take the parts, then `checkstatus` decides between sitting and the first search.
 */
#include "workers/woodcutter.h"

#include "economy/resources.h"
#include "economy/tree.h"
#include "game_rules.h"
#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "progress/saturating.h"

CH_REGISTER_COMPONENT(woodcutter) {
  t.field("barn", &woodcutter::barn);
  t.field("woodchops", &woodcutter::woodchops);
  t.field("trees", &woodcutter::trees, rules::items());
  t.method("checkstatus", &woodcutter::checkstatus);
  t.method("choosetree", &woodcutter::choosetree);
  t.method("doneslash", &woodcutter::doneslash);
  t.method("backtobarn", &woodcutter::backtobarn);
}

void woodcutter::start() {
  harvester<woodcutter>::takeParts(*this);
  checkstatus();
}

// The saved count is read afresh on each call; at 0 or less the worker sits and no search begins.
void woodcutter::checkstatus() {
  levelLoader.LoadWoodWorker();
  if (levelLoader.woodworker <= 0) {
    if (animator) animator->play("sit");
    return;
  }
  if (animator) animator->play("walk");
  choosetree();
}

void woodcutter::choosetree() { harvester<woodcutter>::search(*this); }
void woodcutter::doneslash() { harvester<woodcutter>::blow(*this); }
void woodcutter::backtobarn() { harvester<woodcutter>::headHome(*this); }
void woodcutter::frameStep() { harvester<woodcutter>::step(*this); }

ch::Animator* woodcutter::homeAnimator(woodcutter& w) {
  if (!w.barn) return nullptr;
  ch::SceneObject* home = w.barn->parent() ? w.barn->parent() : w.barn;
  return home->getComponentInChildren<ch::Animator>();
}

// Wood is reloaded just before the addition, because each worker has its own `levelLoader` and a
// stale total would overwrite other income: 10 saved becomes 16.
void woodcutter::deliver(woodcutter& w) {
  w.levelLoader.LoadWood();
  w.levelLoader.wood = saturatingAdd(w.levelLoader.wood, delivery);
  w.levelLoader.SaveWood();
  if (w.resources) w.resources->updatewood();
}
