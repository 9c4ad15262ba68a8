// Index
//   1. helpers
//   2. lifecycle
//   3. orders
//   4. contacts
//   5. blows
//   6. hits, the fall, revival
#include "combat/guard.h"

#include "combat/combattags.h"
#include "combat/fighter.h"
#include "economy/resources.h"
#include "enemies/machine.h"
#include "enemies/outpost.h"
#include "game_rules.h"
#include "platform/audio/audio_system.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_effect.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/slider.h"

using namespace ch;
namespace tags = combattags;

CH_REGISTER_COMPONENT(Guard) {
  t.field("crossbow", &Guard::crossbow);
  t.field("guardman", &Guard::guardman);
  t.field("infantry", &Guard::infantry);
  t.field("cavalry", &Guard::cavalry);
  t.field("crossbowshoot", &Guard::crossbowshoot);
  t.field("offscreen", &Guard::offscreen);
  t.field("impact", &Guard::impact);
  t.field("hpslider", &Guard::hpslider);
  t.field("hp", &Guard::hp, rules::health());
  t.field("dmg", &Guard::dmg, rules::damage());
  t.field("appear", &Guard::appear);
  t.field("postpos", &Guard::postpos);
  t.field("needfish", &Guard::needfish);
  t.method("followon", &Guard::followon);
  t.method("followoff", &Guard::followoff);
  t.method("offenemy", &Guard::offenemy);
  t.method("damage", &Guard::damage);
  t.method("doneslash", &Guard::doneslash);
  t.method("crossbowshot", &Guard::crossbowshot);
  t.method("offindic", &Guard::offindic);
  t.method("offHP", &Guard::offHP);
  t.method("thisoff", &combatant::thisoff);
  t.method("backfromdeath", &Guard::backfromdeath);
}

namespace {
void show(SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

// ================================================================ 1. helpers

Vec3 Guard::frontPoint() const {
  const Vec3 p = postpos ? postpos->position() : object().position();
  return p + Vec3(0.f, 0.f, beatHalf);
}

Vec3 Guard::backPoint() const {
  const Vec3 p = postpos ? postpos->position() : object().position();
  return p - Vec3(0.f, 0.f, beatHalf);
}

int Guard::kindLevel() {
  levelLoader.Loadguardlvl();
  levelLoader.Loadinfantrylvl();
  levelLoader.Loadarcherlvl();
  levelLoader.Loadcavalrylvl();
  if (guardman) return levelLoader.guardlvl;
  if (infantry) return levelLoader.infantrylvl;
  if (crossbow) return levelLoader.archerlvl;
  if (cavalry) return levelLoader.cavalrylvl;
  return 1;
}

void Guard::setMotion(bool run, bool attack, bool walk) {
  setAnimBool("run", run);
  setAttack(attack);
  setAnimBool("walk", walk);
}

void Guard::resume() {
  if (agent) agent->setStopped(false);
}

void Guard::goTo(const Vec3& p) {
  if (agent) agent->setDestination(p);
}

void Guard::toBeat() {
  post = true;
  resume();
  goTo(frontPoint());
  setAnimBool("walk", true);
}

void Guard::engage() {
  post = false;
  show(offscreen, true);
  invoke("offindic", markerTime);
}

void Guard::letGo(bool hideMarker) {
  release();
  setAnimBool("run", false);
  setAttack(false);
  if (guardman) toBeat();
  if (hideMarker) show(offscreen, false);
}

// ================================================================ 2. lifecycle

void Guard::onActivation() {
  if (appear) appear->play();
  if (!based_) {
    basehp_ = hp;
    basedmg_ = dmg;
    based_ = true;
  }
  if (!guardman && !infantry && !crossbow && !cavalry) {
    fhp = hp;
    return;
  }
  // Always from the scene's figures: a revived soldier is as strong as a newly hired one of
  // the same level, and never stronger for having fallen.
  const int level = kindLevel();
  hp = basehp_ + static_cast<float>(level - 1);
  dmg = basedmg_ + dmgPerLevel * static_cast<float>(level - 1);
  fhp = hp;
}

void Guard::start() {
  const float full = fhp;  // set on activation with the level bonus; kept through the start
  recordStart();
  fhp = full;
  if (guardman) toBeat();
  if (crossbow) fighter::recordBolt(crossbowshoot, fposcross, frotcross);
  Camera* cam = scene().mainCamera();
  resources = cam ? cam->object().getComponentInChildren<::resources>(true) : nullptr;
}

void Guard::frameStep() {
  dropRemovedTarget();
  if (closecombat) {
    if (dead) return;
    if (tempEnemy) {
      turnToTarget();
      if (targetDistance() < (crossbow ? bowReach : meleeReach)) {
        setMotion(false, true, false);
        halt();
      } else {
        resume();
        setMotion(true, false, false);
        goTo(tempEnemy->position());
      }
    }
    if (targetGone(false, {Kind::enemyMachine, Kind::enemySoldier})) offenemy();
    return;
  }
  if (dead) return;
  if (follow) {
    // A place a little way from him, not his feet, and out of his way when he walks at it.
    setAnimBool("run", followHero(followNear));
    return;
  }
  if (post) {
    if (distance(object().position(), frontPoint()) < beatArrival) goTo(backPoint());
    if (distance(object().position(), backPoint()) < beatArrival) goTo(frontPoint());
    return;
  }
  // Standing free (called back, or waiting where it was hired): it steps aside for him too.
  const bool was = steppingAside();
  const bool now = giveWay();
  if (was || now) setAnimBool("run", now);
}

// ================================================================ 3. orders

void Guard::followon() { follow = true; }

void Guard::followoff() {
  follow = false;
  halt();
  setAnimBool("run", false);
  // A guard called back goes back to its beat rather than standing where the order left it.
  if (guardman && post && !dead && !closecombat) toBeat();
}

void Guard::setenemy(SceneObject* tempenemy) {
  if (!tempenemy || dead) return;
  combatant::setenemy(tempenemy);
  engage();
}

void Guard::offenemy() { letGo(true); }

// ================================================================ 4. contacts

void Guard::triggerInside(const ContactInfo& c) {
  if (!c.other || closecombat || dead) return;
  if ((c.otherHasTag(tags::Enemy) || c.otherHasTag(tags::machineE)) && lock(c.other)) engage();
}

void Guard::triggerLeave(const ContactInfo& c) {
  // A fallen soldier keeps its target and lies where it fell: no walking back to the beat.
  if (!c.other || dead) return;
  // Any enemy leaving frees the soldier; the next report locks onto whoever is still near.
  // The combat marker stays until its own delayed call.
  if (c.otherHasTag(tags::Enemy) || c.otherHasTag(tags::machineE)) letGo(false);
}

void Guard::contactBegin(const ContactInfo& c) {
  if (!c.otherHasTag(tags::Player)) return;
  levelLoader.Loadfish();
  const float bar = hpslider ? hpslider->value() : (fhp != 0.f ? hp / fhp : 0.f);
  if (levelLoader.fish <= 0 || !(bar < feedBelow)) return;
  levelLoader.fish -= 1;
  levelLoader.Savefish();
  if (resources) resources->updatefish();
  hp = fhp;
  refreshBar();
  show(needfish, false);
  showBar();
  invoke("offHP", barTime);
}

void Guard::particleHit(SceneObject& effect) {
  if (effect.compareTag(tags::ballista)) {
    machine = effect.getComponentInParent<::machine>();
    showBar();
    hit(Hit{0.f, nullptr, tags::ballista});
  }
  if (effect.compareTag(tags::outpost)) {
    outpost = effect.getComponentInParent<::outpost>();
    hit(Hit{0.f, nullptr, tags::outpost});
  }
  if (effect.compareTag(tags::crossbow)) {
    showBar();
    hit(Hit{0.f, nullptr, tags::crossbow});
  }
}

// ================================================================ 5. blows

void Guard::doneslash() {
  if (!closecombat || !(targetDistance() < strikeReach)) return;
  ch::playSound(*this, "sword");
  const Hit blow{dmg, &object(), Hit::sword};
  if (combatant* e = targetOf(Kind::enemySoldier)) e->hit(blow);
  else if (combatant* m = targetOf(Kind::enemyMachine)) m->hit(blow);
}

void Guard::crossbowshot() {
  if (combatant* e = targetOf(Kind::enemySoldier); e && !e->closecombat) e->setenemy(&object());
  fighter::fireBolt(crossbowshoot, object(), fposcross, frotcross);
}

// ================================================================ 6. hits, the fall, revival

Hit Guard::counted(const Hit& offered) {
  if (machine) return from(offered, machine->dmg, machine->object());
  if (outpost) return from(offered, outpost->dmg, outpost->object());
  return fromTarget(offered, {Kind::enemySoldier, Kind::enemyMachine});
}

void Guard::hit(const Hit& offered) {
  // A fallen soldier is past hitting: a bolt still in flight must not lower its kind's count
  // a second time.
  if (dead) return;
  show(needfish, true);
  playImpact();
  const float bar = loseHealth(counted(offered).amount);
  fighter::setBarLabel(hpslider, hp);
  if (bar > 0.f) return;

  setAnimBool(fighter::dieName(scene().random()), true);
  fall();
  show(offscreen, false);
  show(needfish, false);
  levelLoader.Loadguardnum();
  levelLoader.Loadinfantrynum();
  levelLoader.Loadarchernum();
  levelLoader.Loadcavalrynum();
  auto lower = [this](int& count, void (LevelLoader::*save)()) {
    if (count > 0) {
      count -= 1;
      (levelLoader.*save)();
    }
  };
  if (guardman) lower(levelLoader.guardnum, &LevelLoader::Saveguardnum);
  if (infantry) lower(levelLoader.infantrynum, &LevelLoader::Saveinfantrynum);
  if (crossbow) lower(levelLoader.archernum, &LevelLoader::Savearchernum);
  if (cavalry) lower(levelLoader.cavalrynum, &LevelLoader::Savecavalrynum);
}

void Guard::offindic() { show(offscreen, false); }
void Guard::offHP() { hideBar(); }

void Guard::backfromdeath() {
  // The fall's bools go too, or the controller would throw it straight back into the fall.
  setAnimBool("die1", false);
  setAnimBool("die2", false);
  revive(tags::Guard, "idle");
  setAttack(false);
  if (guardman) toBeat();
}
