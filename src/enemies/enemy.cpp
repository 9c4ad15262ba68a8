#include "enemies/enemy.h"

#include "combat/combattags.h"
#include "combat/fighter.h"
#include "enemies/enemygen.h"
#include "enemies/machinepl.h"
#include "enemies/tower.h"
#include "game_rules.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/fx/particle_effect.h"
#include "platform/ui/slider.h"

using namespace ch;
namespace tags = combattags;

CH_REGISTER_COMPONENT(Enemy) {
  t.field("crossbow", &Enemy::crossbow);
  t.field("guard", &Enemy::guard);
  t.field("crossbowshoot", &Enemy::crossbowshoot);
  t.field("impact", &Enemy::impact);
  t.field("hpslider", &Enemy::hpslider);
  t.field("hp", &Enemy::hp, rules::health());
  t.field("dmg", &Enemy::dmg, rules::damage());
  t.field("coins", &Enemy::coins, rules::items());
  t.field("horse", &Enemy::horse);
  t.method("pldamage", &Enemy::pldamage);
  t.method("damage", &Enemy::damage);
  t.method("offenemy", &Enemy::offenemy);
  t.method("doneslash", &Enemy::doneslash);
  t.method("crossbowshot", &Enemy::crossbowshot);
  t.method("thisoff", &Enemy::thisoff);
  t.method("backfromdeath", &Enemy::backfromdeath);
}

// ---------------------------------------------------------------- lifecycle

void Enemy::start() {
  recordStart();
  if (crossbow) fighter::recordBolt(crossbowshoot, fposcross, frotcross);
}

void Enemy::onActivation() {
  if (!horse) return;
  levelLoader.LoadHorse();
  // Once the horse is won its carrier stays away, unless a spawner brings it back or it
  // stands among a mage's captors.
  if (levelLoader.horse > 0 && !object().getComponentInParent<enemygen>()) {
    SceneObject* parent = object().parent();
    if (!parent || !parent->compareTag(tags::mage)) object().setActive(false);
  }
}

void Enemy::frameStep() {
  dropRemovedTarget();
  if (closecombat) {
    if (dead) return;
    turnToTarget();
    if (targetDistance() < (crossbow ? crossbowReach : meleeReach)) {
      setAttack(true);
      setAnimBool("run", false);
      halt();
    } else {
      setAttack(false);
      setAnimBool("run", true);
      walkTo(tempEnemy->position(), chaseSpeed);
    }
    if (targetGone(true, {Kind::soldier, Kind::tower, Kind::playerMachine})) offenemy();
  } else if (!dead && !guard && !mageon) {
    if (SceneObject* h = heroBody()) walkTo(h->position(), walkSpeed);
  }
}

// ---------------------------------------------------------------- the target

void Enemy::setenemy(SceneObject* tempenemy) { combatant::setenemy(tempenemy); }

void Enemy::offenemy() { combatant::offenemy(); }

void Enemy::contactBegin(const ContactInfo& c) {
  if (c.other && c.otherHasTag(tags::Player)) lock(c.other);
}

void Enemy::triggerInside(const ContactInfo& c) {
  // Locked or fallen, no report changes anything (lock() refuses, a captor must be free):
  // in a melee this is nearly every report.
  if (!c.other || closecombat || dead) return;
  if (c.otherHasTag(tags::Player) || c.otherHasTag(tags::Guard) || c.otherHasTag(tags::machine)) {
    lock(c.other);
  } else if (c.otherHasTag(tags::mage) && !closecombat && !dead && !mageon) {
    // A captor: stands by the mage and keeps it casting; it no longer walks to the hero.
    mageon = true;
    tempEnemy = c.other;
    halt();
    setAttack(true);
    setAnimBool("run", false);
    if (auto* a = c.other->getComponentInChildren<Animator>(true)) a->setBool("cast", true);
  }
}

void Enemy::triggerLeave(const ContactInfo& c) {
  if (!c.other || c.other != tempEnemy) return;
  if (c.otherHasTag(tags::Player) || c.otherHasTag(tags::Guard) || c.otherHasTag(tags::machine)) release();
}

// ---------------------------------------------------------------- blows dealt

void Enemy::doneslash() {
  if (!closecombat || targetDistance() >= strikeReach) return;
  ch::playSound(*this, "sword");
  const Hit blow{dmg, &object(), Hit::sword};
  if (Player* p = heroOn(tempEnemy)) p->hit(blow);
  else if (combatant* s = targetOf(Kind::soldier)) s->hit(blow);
  else if (combatant* t = targetOf(Kind::tower)) t->hit(blow);
  else if (combatant* m = targetOf(Kind::playerMachine))
    m->hit(blow);  // the player's catapult or ballista: its blows are what wreck it
}

void Enemy::crossbowshot() {
  if (combatant* s = targetOf(Kind::soldier); s && !s->closecombat) s->setenemy(&object());
  fighter::fireBolt(crossbowshoot, object(), fposcross, frotcross);
}

// ---------------------------------------------------------------- hits taken

void Enemy::particleHit(SceneObject& effect) {
  if (effect.compareTag(tags::ballista)) {
    machine = effect.getComponentInParent<machinePL>();
    hit(Hit{0.f, nullptr, tags::ballista});
  }
  if (effect.compareTag(tags::crossbow)) hit(Hit{0.f, nullptr, tags::crossbow});
  if (effect.compareTag(tags::tballista)) {
    if (auto* t = effect.getComponentInParent<tower>()) tempEnemy = &t->object();
    hit(Hit{0.f, nullptr, tags::tballista});
  }
  if (effect.compareTag(tags::catapult)) {
    machine = effect.getComponentInParent<machinePL>();
    hit(Hit{0.f, nullptr, tags::catapult});
  }
}

void Enemy::giveHorse() {
  if (Player* p = hero()) p->gethorse();
}

Hit Enemy::counted(const Hit& offered) {
  if (machine) return from(offered, machine->dmg, machine->object());
  if (targetIsHero()) return Hit{heroStrength(), tempEnemy, offered.tag};
  return fromTarget(offered, {Kind::soldier, Kind::tower});
}

void Enemy::hit(const Hit& offered) {
  // A fallen soldier is past hitting: bolts still in flight must not fell it (and give the
  // horse or the coins) a second time.
  if (dead) return;
  playImpact();
  const Hit h = counted(offered);
  Player* byHero = heroOn(h.attacker);
  const float before = hp;
  hp -= h.amount;
  if (byHero) {
    byHero->offenemy();
    showDamageNumber(h.amount);
  }
  // Every blow that lands shows what it took, whoever dealt it, and a soldier left standing
  // flinches from it.
  if (!byHero && hp < before) showDamageNumber(before - hp);
  if (refreshBar() > 0.f) {
    if (animator && hp < before) animator->setTrigger("dmg");
    return;
  }

  setAnimBool(fighter::dieName(scene().random()), true);
  setAttack(false);
  fall();
  if (targetIsHero() && horse && levelLoader.horse == 0) heroOn(tempEnemy)->gethorse();
  fighter::releaseCoins(coins, heroBody());
}

void Enemy::pldamage() { swordhit(Hit{heroStrength(), heroBody(), Hit::sword}); }

void Enemy::swordhit(const Hit& blow) {
  if (dead) return;
  playImpact();
  hp -= blow.amount;
  if (refreshBar() <= 0.f) {
    if (animator) animator->play(fighter::dieName(scene().random()), 0, 0.f);
    setAttack(false);
    fall();
    if (Player* p = hero()) p->offenemy();
    levelLoader.LoadHorse();
    if (horse && levelLoader.horse == 0) giveHorse();
    fighter::releaseCoins(coins, heroBody());
  } else if (animator) {
    animator->setTrigger("dmg");
  }
  showDamageNumber(blow.amount);
}

// ---------------------------------------------------------------- revival

void Enemy::backfromdeath() {
  // The fall's bools go too, or a soldier revived before its deactivation would fall again.
  setAnimBool("die1", false);
  setAnimBool("die2", false);
  revive(tags::Enemy, "idlewalk");
  setAttack(false);
}
