/*
 * Rolls an enemy siege machine towards the hero until the hero or a soldier in its trigger volume
 * becomes its target, then holds it in place and turns it to aim. frameStep() chooses between the
 * two by closecombat, which goes with the target in tempEnemy. Hits pass through counted() to
 * settle their amount and attacker, and the one that empties the health leaves a wreck that
 * ignores further hits until backfromdeath().
 */
#include "enemies/machine.h"

#include "combat/combattags.h"
#include "combat/fighter.h"
#include "enemies/tower.h"
#include "game_rules.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/fx/particle_effect.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/slider.h"

using namespace ch;
namespace tags = combattags;

CH_REGISTER_COMPONENT(machine) {
  t.field("shootp", &machine::shootp);
  t.field("animopt", &machine::animopt);
  t.field("impact", &machine::impact);
  t.field("hpslider", &machine::hpslider);
  t.field("hp", &machine::hp, rules::health());
  t.field("dmg", &machine::dmg, rules::damage());
  t.field("coins", &machine::coins, rules::items());
  t.method("findenemy", &machine::findenemy);
  t.method("damage", &machine::damage);
  t.method("offenemy", &machine::offenemy);
  t.method("shoot", &machine::shoot);
  t.method("thisoff", &machine::thisoff);
  t.method("backfromdeath", &machine::backfromdeath);
}

void machine::bothBool(const char* name, bool on) { setAnimBool(name, on, animopt); }

void machine::start() {
  recordStart();
  findenemy();
}

void machine::findenemy() {
  // Starts at the agent's own speed, or rollSpeed without an agent; frameStep() then uses
  // rollSpeed.
  if (SceneObject* h = heroBody()) walkTo(h->position(), agent ? agent->speed : rollSpeed);
  bothBool("walk", true);
  inmove = true;
}

void machine::frameStep() {
  dropRemovedTarget();
  if (!closecombat) {
    if (dead) return;
    if (SceneObject* h = heroBody()) walkTo(h->position(), rollSpeed);
    return;
  }
  if (dead) return;
  if (!aimBody()) {
    // Still stopped from the lock: the machine only turns.
    if (agent) {
      agent->speed = rollSpeed;
      if (SceneObject* h = heroBody()) agent->setDestination(h->position());
    }
  }
  if (targetGone(true, {Kind::soldier, Kind::tower})) offenemy();
}

void machine::haltForTarget() {
  bothBool("walk", false);
  halt();
  inmove = false;
}

void machine::triggerInside(const ContactInfo& c) {
  if (!c.other) return;
  if (c.otherHasTag(tags::Player)) {
    // Reports repeat while a body stays inside, so only a lock that succeeds halts the machine.
    if (lock(c.other)) haltForTarget();
  } else if (c.otherHasTag(tags::Guard)) {
    if (!lock(c.other)) return;
    // A free soldier is turned on the machine; one already fighting keeps its target.
    if (combatant* s = of(c.other, Kind::soldier); s && !s->closecombat) s->setenemy(&object());
    haltForTarget();
  }
}

void machine::triggerLeave(const ContactInfo& c) {
  if (!c.other || c.other != tempEnemy) return;
  if (!c.otherHasTag(tags::Player) && !c.otherHasTag(tags::Guard)) return;
  // The old target is dropped first; findenemy() then restarts the walk that haltForTarget()
  // stopped.
  offenemy();
  findenemy();
}

void machine::particleHit(SceneObject& effect) {
  if (effect.compareTag(tags::crossbow)) hit(Hit{0.f, nullptr, tags::crossbow});
  if (effect.compareTag(tags::tballista)) {
    // The tower becomes the target before the hit, so counted() can take it as the source.
    if (auto* t = effect.getComponentInParent<tower>()) tempEnemy = &t->object();
    hit(Hit{0.f, nullptr, tags::tballista});
  }
}

void machine::offenemy() { combatant::offenemy(); }

Hit machine::counted(const Hit& offered) {
  // While the hero is the target, every hit counts as the hero's at the hero's strength, whatever
  // amount was offered.
  if (targetIsHero()) return Hit{heroStrength(), tempEnemy, offered.tag};
  return fromTarget(offered, {Kind::soldier, Kind::tower});
}

void machine::hit(const Hit& offered) {
  // A wreck takes no more hits: it must not fall (and pay out) twice.
  if (dead) return;
  const Hit h = counted(offered);
  Player* byHero = heroOn(h.attacker);
  if (loseHealth(h.amount) > 0.f) return;

  bothBool("die", true);
  hideBar();
  dead = true;
  object().setTag(tags::Untagged);
  if (byHero) {
    byHero->offenemy();
    // Only a fall credited to the hero pays coins; a soldier or tower is just released from the
    // fight.
    fighter::releaseCoins(coins, tempEnemy);
  } else if (combatant* s = targetOf(Kind::soldier)) {
    s->offenemy();
  } else if (combatant* t = targetOf(Kind::tower)) {
    t->offenemy();
  }
  fall();
}

void machine::shoot() {
  if (!shootp) return;
  shootp->play();
  // The shot's tag names the weapon.
  ch::playSound(*this, shootp->object().compareTag(combattags::catapult) ? "catapult" : "ballista");
}

void machine::backfromdeath() {
  // The fall's bool goes too, or a machine revived while still a wreck would fall again.
  bothBool("die", false);
  setAttack(false);
  revive(tags::machineE, "idle");
  // revive() is not given the second animator, so it is sent to idle here.
  if (animopt) animopt->play("idle");
}
