#include "enemies/machinepl.h"

#include <algorithm>
#include <cmath>

#include "building/unlocker.h"
#include "combat/combattags.h"
#include "combat/fighter.h"
#include "game_rules.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/fx/effect_definition.h"
#include "platform/fx/particle_effect.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/slider.h"

using namespace ch;
namespace tags = combattags;

CH_REGISTER_COMPONENT(machinePL) {
  t.field("unlocker", &machinePL::unlocker);
  t.field("catapult", &machinePL::catapult);
  t.field("shootp", &machinePL::shootp);
  t.field("animopt", &machinePL::animopt);
  t.field("impact", &machinePL::impact);
  t.field("hpslider", &machinePL::hpslider);
  t.field("hp", &machinePL::hp, rules::health());
  t.field("dmg", &machinePL::dmg, rules::damage());
  t.field("dead", &machinePL::dead);
  t.field("followbtn", &machinePL::followbtn);
  t.field("unfollowbtn", &machinePL::unfollowbtn);
  t.method("followon", &machinePL::followon);
  t.method("unfollow", &machinePL::unfollow);
  t.method("offenemy", &machinePL::offenemy);
  t.method("shoot", &machinePL::shoot);
  t.method("damage", &machinePL::damage);
  t.method("backfromdeath", &machinePL::backfromdeath);
}

void machinePL::bothBool(const char* name, bool on) { setAnimBool(name, on, animopt); }

SceneObject* machinePL::hint() const { return followbtn ? followbtn->child(0) : nullptr; }

::unlocker* machinePL::pad() const { return unlocker ? unlocker->getComponent<::unlocker>() : nullptr; }

void machinePL::start() {
  recordStart();
  // Wrecked in an earlier game: it lies where it fell, its pad open to rebuild it.
  ::unlocker* p = pad();
  if (!p || !p->holdsWreck()) return;
  bothBool("die", true);
  hideButtons();
  hideBar();
  dead = true;
  object().setTag(tags::Untagged);
  halt();
  unlocker->setActive(true);
}

// ---------------------------------------------------------------- frame step

bool machinePL::leftBehind() const {
  const SceneObject* h = heroBody();
  return follow && h && distance(object().position(), h->position()) > leash;
}

void machinePL::frameStep() {
  dropRemovedTarget();
  if (closecombat) {
    if (dead || !tempEnemy) return;
    // Told to follow, it keeps up with the hero: a target is let go once he is off.
    if (leftBehind()) {
      offenemy();
    } else {
      aimBody();
      if (!tempEnemy->activeInHierarchy()) offenemy();
      // The buttons stay while it fights: the player may take it along or stop it any time.
      if (const SceneObject* h = heroBody()) showButtons(distance(object().position(), h->position()));
      return;
    }
  }
  if (dead) return;
  SceneObject* h = heroBody();
  if (!h) return;
  const float d = distance(object().position(), h->position());
  if (follow) {
    setAttack(false);
    bothBool("walk", followHero(stopDistance));
  }
  showButtons(d);
}

void machinePL::showButtons(float d) {
  if (d < buttonDistance) {
    if (follow) {
      if (unfollowbtn) unfollowbtn->setActive(true);
    } else {
      if (followbtn) followbtn->setActive(true);
      levelLoader.LoadZone();
      if (levelLoader.zone == hintZone && !hintDone_)
        if (SceneObject* h = hint()) h->setActive(true);
    }
  } else if (d > buttonDistance) {
    hideButtons();
  }
}

void machinePL::hideButtons() {
  if (unfollowbtn) unfollowbtn->setActive(false);
  if (followbtn) followbtn->setActive(false);
}

// ---------------------------------------------------------------- following

void machinePL::followon() {
  follow = true;
  bothBool("walk", true);
}

void machinePL::unfollow() {
  follow = false;
  halt();
  bothBool("walk", false);
  // Once the player has taken the machine along and stopped it, the hint is not needed again.
  hintDone_ = true;
  if (SceneObject* h = hint()) h->setActive(false);
}

// ---------------------------------------------------------------- the target

void machinePL::triggerInside(const ContactInfo& c) {
  if (!c.other || !(c.otherHasTag(tags::Enemy) || c.otherHasTag(tags::outpost))) return;
  // Only catapult stones bring an outpost down: a ballista held by one would stand there for good.
  if (!catapult && c.otherHasTag(tags::outpost)) return;
  if (leftBehind()) return;
  if (!lock(c.other)) return;
  // Locked, the machine faces its target: the agent may still roll it on until the aim holds,
  // but must not turn it back along its way, or a machine locked while following the hero
  // would never come round to the target.
  steerFacing(false);
  bothBool("walk", false);
}

void machinePL::triggerLeave(const ContactInfo& c) {
  if (!c.other || c.other != tempEnemy) return;
  if (c.otherHasTag(tags::Enemy) || c.otherHasTag(tags::outpost)) offenemy();
}

void machinePL::offenemy() {
  combatant::offenemy();
  steerFacing(true);
}

void machinePL::steerFacing(bool on) {
  if (agent) agent->updateRotation = on;
}

void machinePL::shoot() {
  if (!shootp) return;
  // Pitch the shot so that it comes down on the target (1 unit above its foot): the catapult
  // lobs its stone high, the ballista shoots its bolt on the low, flat line.
  if (tempEnemy && shootp->definition()) {
    SceneObject& s = shootp->object();
    const Vec3 from = s.position();
    const Vec3 to = tempEnemy->position() + vec3::up;
    const float ground = std::sqrt((to.x - from.x) * (to.x - from.x) + (to.z - from.z) * (to.z - from.z));
    const float pull = magnitude(shootp->gravityForce());
    const float pitch = fighter::launchPitch(shootp->definition()->speed.min, pull, ground, to.y - from.y, catapult);
    s.setLocalRotation(euler(-pitch, 0.f, 0.f));
  }
  shootp->play();
  ch::playSound(*this, catapult ? "catapult" : "ballista");
}

// ---------------------------------------------------------------- hits, fall and revival

void machinePL::particleHit(SceneObject& effect) {
  // Enemy crossbowmen's bolts; their swordsmen's blows come through damage() directly.
  if (effect.compareTag(tags::crossbow)) hit(Hit{0.f, nullptr, tags::crossbow});
}

Hit machinePL::counted(const Hit& offered) { return fromTarget(offered, {Kind::enemySoldier}); }

void machinePL::hit(const Hit& offered) {
  // A wreck takes no more hits: its key must not go down twice.
  if (dead) return;
  playImpact();
  combatant* enemy = targetOf(Kind::enemySoldier);
  if (loseHealth(counted(offered).amount) > 0.f) return;

  bothBool("die", true);
  setAttack(false);
  hideButtons();
  fall(true);
  if (enemy) enemy->offenemy();
  // One machine fewer standing (never below none), and its pad keeps the wreck: a later
  // start shows it fallen, with the pad open, and the other machines of its kind standing.
  if (catapult) {
    levelLoader.Loadcatapult();
    levelLoader.catapult = std::max(0, levelLoader.catapult - 1);
    levelLoader.Savecatapult();
  } else {
    levelLoader.Loadballista();
    levelLoader.ballista = std::max(0, levelLoader.ballista - 1);
    levelLoader.Saveballista();
  }
  if (::unlocker* p = pad()) p->setWreck(true);
  if (unlocker) unlocker->setActive(true);
}

void machinePL::backfromdeath() {
  // The fall's bool goes too, or a machine revived while still a wreck would fall again.
  bothBool("die", false);
  setAttack(false);
  revive(tags::machine, "idle");
  if (::unlocker* p = pad()) p->setWreck(false);
  steerFacing(true);
  if (animopt) animopt->play("idle");
}
