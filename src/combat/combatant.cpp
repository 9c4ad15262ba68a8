/*
 * Carries out the target lock, hit, fall, revival and walking steps that concrete fighters
 * combine. Here tempEnemy and closecombat change together and the health bar follows them: taking
 * a target shows it, releasing one hides it. What the target is, and whether it has fallen, is
 * looked up on its components at each call rather than remembered. Movement goes through the nav
 * agent and is skipped without one. recordStart has to run before the first revival, which returns
 * the fighter to the position stored there.
 */
#include "combat/combatant.h"

#include <limits>

#include "combat/combattags.h"
#include "combat/fighter.h"
#include "hero/player.h"
#include "kingdom/kingdom.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/fx/particle_effect.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/slider.h"

using namespace ch;

// ---------------------------------------------------------------- who is who

combatant* combatant::of(const SceneObject* o, Kind k) {
  // A component of another kind does not end the search: the result is the first one whose kind()
  // matches.
  if (!o) return nullptr;
  for (auto& c : o->components())
    if (auto* f = componentCast<combatant>(c.get()); f && f->kind() == k) return f;
  return nullptr;
}

Player* combatant::heroOn(const SceneObject* o) { return o ? o->getComponent<Player>() : nullptr; }

// A missing object, or one without a mortal component, counts as not down.
bool combatant::isDown(const SceneObject* o) {
  auto* m = o ? o->getComponent<mortal>() : nullptr;
  return m && m->dead;
}

SceneObject* combatant::heroBody() const { return Kingdom::heroIn(scene()); }

Player* combatant::hero() const { return heroOn(heroBody()); }

// ---------------------------------------------------------------- the target lock

void combatant::setenemy(SceneObject* tempenemy) {
  // Unlike lock, this replaces a target already held and does not look at dead, so the caller
  // decides whether switching is allowed.
  tempEnemy = tempenemy;
  closecombat = true;
  showBar();
}

void combatant::offenemy() {
  release();
  setAttack(false);
}

bool combatant::lock(SceneObject* other) {
  if (closecombat || dead || !other) return false;
  tempEnemy = other;
  closecombat = true;
  showBar();
  return true;
}

void combatant::release() {
  tempEnemy = nullptr;
  closecombat = false;
  hideBar();
}

void combatant::turnToTarget() {
  if (tempEnemy) fighter::turnTowards(object(), tempEnemy->position(), scene().deltaTime());
}

bool combatant::aimBody() {
  if (!tempEnemy) return false;
  turnToTarget();
  // Measured after this frame's turn, so the attack can start in the very frame that brings the
  // angle under the limit.
  const bool aimed = fighter::aimAngle(object().forward(), tempEnemy->position() - object().position()) < fighter::aimDegrees;
  setAttack(aimed);
  if (aimed) halt();
  return aimed;
}

float combatant::targetDistance() const {
  // Infinity makes a "closer than" test fail when there is no target, without a separate check.
  if (!tempEnemy) return std::numeric_limits<float>::infinity();
  return distance(object().position(), tempEnemy->position());
}

bool combatant::dropRemovedTarget() {
  // A handle that was set but now reads empty means a removed object; one never set, or still
  // valid, stops here.
  if (!tempEnemy.assigned() || tempEnemy) return false;
  offenemy();
  return true;
}

bool combatant::targetGone(bool heroToo, std::initializer_list<Kind> kinds) const {
  if (!tempEnemy) return false;
  if (heroToo)
    if (Player* p = heroOn(tempEnemy); p && p->dead) return true;
  for (Kind k : kinds)
    if (combatant* f = of(tempEnemy, k); f && f->dead) return true;
  // Catches a target that is already switched off, whatever its kind, such as a fallen fighter
  // after thisoff.
  return !tempEnemy->activeInHierarchy();
}

// ---------------------------------------------------------------- hits

float combatant::heroStrength() {
  levelLoader.LoadplDMG();
  return levelLoader.playerdmg;
}

Hit combatant::fromTarget(const Hit& offered, std::initializer_list<Kind> order) const {
  // The order decides when a target carries several kinds: with {tower, soldier}, one having both
  // strikes at the tower's dmg.
  for (Kind k : order)
    if (combatant* f = of(tempEnemy, k)) return from(offered, f->dmg, f->object());
  return Hit{0.f, nullptr, offered.tag};
}

void combatant::playImpact() {
  ch::playSound(*this, "hit");
  if (impact) impact->play();
}

void combatant::showDamageNumber(float strength) {
  if (Player* p = hero()) fighter::showDamageNumber(p->dmgs, strength, object().position());
}

// ---------------------------------------------------------------- fall and revival

void combatant::fall(bool wreck) {
  fallen();
  if (agent) agent->setStopped(true);
  if (!wreck) invoke("thisoff", offDelay);
}

void combatant::thisoff() { object().setActive(false); }

void combatant::revive(const char* tag, const char* startState, bool moveBack) {
  // Must come before the warp, which reads the object's position; otherwise the agent would be put
  // where the fighter fell.
  if (moveBack) object().setLocalPosition(fpos);
  revived(tag);
  // Activated before the start state is played: a controller starts over when activated.
  object().setActive(true);
  if (agent) {
    agent->setStopped(false);
    // Back at its start in one step: the crowd must not walk it there from where it fell.
    agent->warp(object().position());
  }
  if (animator) animator->play(startState);
  // A lock left over from before the fall would make lock() refuse every new target.
  release();
  refreshBar();
}

// ---------------------------------------------------------------- moving

void combatant::walkTo(const Vec3& point, float speed) {
  if (!agent) return;
  agent->setStopped(false);
  agent->speed = speed;
  agent->setDestination(point);
}

void combatant::halt() {
  if (agent) agent->setStopped(true);
}

bool combatant::followHero(float near) {
  SceneObject* h = heroBody();
  if (!h || !agent) return false;
  // Even and odd ids get opposite hands, so a group does not all dodge to the same side.
  way_.setRightHanded(id() % 2 == 0);
  way_.watch(h->position(), scene().deltaTime());
  const auto to = way_.follow(object().position(), agent->radius, near);
  // Following replaces any side step; left set, the flag would make the next clear giveWay halt
  // the agent.
  steppingAside_ = false;
  if (!to) {
    halt();
    return false;
  }
  walkTo(*to, agent->speed);
  return true;
}

bool combatant::giveWay() {
  SceneObject* h = heroBody();
  if (!h || !agent) return false;
  way_.setRightHanded(id() % 2 == 0);
  way_.watch(h->position(), scene().deltaTime());
  const auto to = way_.aside(object().position(), agent->radius);
  // Halts only in the frame a side step ends. Halting in every clear frame would also stop walks
  // ordered elsewhere.
  if (to) walkTo(*to, agent->speed);
  else if (steppingAside_) halt();
  steppingAside_ = to.has_value();
  return steppingAside_;
}

void combatant::setAttack(bool on) { setAnimBool("attack", on); }

void combatant::setAnimBool(const char* name, bool on) {
  if (animator) animator->setBool(name, on);
}

void combatant::setAnimBool(const char* name, bool on, Animator* crew) {
  setAnimBool(name, on);
  if (crew) crew->setBool(name, on);
}

void combatant::recordStart() {
  fpos = object().localPosition();
  // The hp held at this moment becomes full health, so it must not have been reduced yet.
  fhp = hp;
  if (!animator) animator = object().getComponent<Animator>();
  if (!agent) agent = object().getComponent<NavAgent>();
}
