/*
 * Moves a peasant between random points near its start until blows use up its hits, then sends it
 * home to hide and refill. FindRandomPointOnNavMesh and FindHouse set target, frameStep acts when
 * it is reached, and gohouse tells it which kind of arrival this is. damage counts hitnum down and
 * books the next move with a delay; ResetoN starts the round again.
 */
#include "workers/taxpeasant.h"

#include "economy/pickup.h"
#include "game_rules.h"
#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/fx/particle_effect.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation.h"

using namespace ch;

CH_REGISTER_COMPONENT(TaxPeasant) {
  t.field("house", &TaxPeasant::house);
  t.field("resettime", &TaxPeasant::resettime, rules::count(1, 3600));
  t.field("range", &TaxPeasant::range, rules::count(0.1, 1000));
  t.field("homearea", &TaxPeasant::homearea, rules::count(0.1, 1000));
  t.field("baganim", &TaxPeasant::baganim);
  t.field("hitnum", &TaxPeasant::hitnum, rules::count(1, 1000));
  t.field("coins", &TaxPeasant::coins, rules::items());
  t.field("player", &TaxPeasant::player);
  t.field("emptyfx", &TaxPeasant::emptyfx);
  t.field("hitfx", &TaxPeasant::hitfx);
  t.method("damage", &TaxPeasant::damage);
  t.method("FindRandomPointOnNavMesh", &TaxPeasant::FindRandomPointOnNavMesh);
  t.method("FindHouse", &TaxPeasant::FindHouse);
  t.method("ResetoN", &TaxPeasant::ResetoN);
  t.method("checkagainfalse", &TaxPeasant::checkagainfalse);
}

void TaxPeasant::start() {
  // Both are taken before the first search: fhit is what ResetoN refills to, and fps is the centre
  // homearea is measured from.
  fhit = hitnum;
  fps = object().position();
  animator = object().getComponent<Animator>();
  agent = object().getComponent<NavAgent>();
  FindRandomPointOnNavMesh();
}

void TaxPeasant::setGait(bool run) {
  if (animator) {
    animator->setBool("run", run);
    animator->setBool("walk", !run);
  }
  if (agent) agent->speed = run ? runSpeed : walkSpeed;
}

void TaxPeasant::FindRandomPointOnNavMesh() {
  Navigation& nav = scene().system<Navigation>();
  // Points are drawn round the peasant until one lies inside its home area.  A peasant far
  // from home would draw for ever, so the search gives up after a fixed number of tries and
  // keeps its old destination; a later arrival or blow tries again.
  for (int i = 0; i < homeAreaTries; ++i) {
    const Vec3 candidate = object().position() + range * searchFactor * scene().random().insideUnitSphere();
    const std::optional<Vec3> hit = nav.samplePosition(candidate, range);
    if (!hit) break;
    if (distance(*hit, fps) >= homearea) continue;
    if (agent) agent->setStopped(false);
    target = *hit;
    // inattack is cleared only once a point is found, so a failed search leaves the run to the
    // next one. It also outlasts the way home, which makes the first move after a refill a run.
    setGait(inattack);
    inattack = false;
    if (agent) agent->setDestination(target);
    return;
  }
  logLine(scene().runtime(), "Did not find a point on the NavMesh within range");
}

void TaxPeasant::frameStep() {
  if (checkagain || distance(object().position(), target) >= arrival) return;
  if (gohouse) {
    object().setActive(false);
    if (house)
      if (auto* door = house->getComponent<Animator>()) door->play("dooropen", 0, 0.f);
    invoke("ResetoN", static_cast<float>(resettime));
    return;
  }
  if (scene().random().range(0, 3) != 0) {
    FindRandomPointOnNavMesh();
    return;
  }
  if (animator) {
    animator->setBool("walk", false);
    animator->setBool("run", false);
  }
  checkagain = true;
  invoke("checkagainfalse", pause);
  if (agent) agent->setStopped(true);
}

// With hitnum 3, the first two blows each book a new random point and the third books FindHouse.
// Further blows leave the route alone until the refill and release no coins.
void TaxPeasant::damage() {
  if (animator) animator->setTrigger("damage");
  inattack = true;
  if (hitnum <= 0) {
    if (emptyfx) emptyfx->play();
  } else {
    --hitnum;
    if (hitnum == 0) {
      if (baganim) baganim->play("hitempty");
      invoke("FindHouse", reactionDelay);
    } else {
      if (baganim) baganim->play("hit", 0, 0.f);
      invoke("FindRandomPointOnNavMesh", reactionDelay);
    }
    pickup::releaseThree(coins, coinnum, player);
  }
  if (hitfx) hitfx->play();
}

void TaxPeasant::FindHouse() {
  setGait(true);
  if (house) target = house->position();
  if (agent) {
    // A pause on arrival may have left the agent stopped.
    agent->setStopped(false);
    agent->setDestination(target);
  }
  gohouse = true;
}

void TaxPeasant::ResetoN() {
  hitnum = fhit;
  object().setActive(true);
  // Left set, gohouse would hide the peasant again at its next arrival, and it may still be
  // standing on its target.
  gohouse = false;
  FindRandomPointOnNavMesh();
}

// If no blow has moved the target meanwhile, the next frame counts as an arrival again and draws
// anew, so pauses can follow one another.
void TaxPeasant::checkagainfalse() { checkagain = false; }
