#include "combat/guard.h"

#include "combat/combattags.h"
#include "combat/fighter.h"
#include "economy/resources.h"
#include "enemies/enemy.h"
#include "enemies/machine.h"
#include "enemies/outpost.h"
#include "hero/cameramovement.h"
#include "platform/anim/animator.h"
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
  t.field("hp", &Guard::hp);
  t.field("dmg", &Guard::dmg);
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
  t.method("thisoff", &Guard::thisoff);
  t.method("backfromdeath", &Guard::backfromdeath);
}

namespace {
void show(SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

// ---------------------------------------------------------------- helpers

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
  if (!animator) return;
  animator->setBool("run", run);
  animator->setBool("attack", attack);
  animator->setBool("walk", walk);
}

void Guard::setStopped(bool stopped) {
  if (agent) agent->setStopped(stopped);
}

void Guard::goTo(const Vec3& p) {
  if (agent) agent->setDestination(p);
}

void Guard::toBeat() {
  post = true;
  setStopped(false);
  goTo(frontPoint());
  if (animator) animator->setBool("walk", true);
}

void Guard::lock(SceneObject* target) {
  tempEnemy = target;
  closecombat = true;
  fighter::showBar(hpslider, hp);
  post = false;
  show(offscreen, true);
  invoke("offindic", markerTime);
}

void Guard::release(bool hideMarker) {
  tempEnemy = nullptr;
  closecombat = false;
  fighter::hideBar(hpslider);
  if (animator) {
    animator->setBool("run", false);
    animator->setBool("attack", false);
  }
  if (guardman) toBeat();
  if (hideMarker) show(offscreen, false);
}

bool Guard::targetGone() const {
  if (!tempEnemy) return false;
  if (auto* m = tempEnemy->getComponent<::machine>(); m && m->dead) return true;
  if (auto* e = tempEnemy->getComponent<Enemy>(); e && e->dead) return true;
  return !tempEnemy->activeInHierarchy();
}

// ---------------------------------------------------------------- lifecycle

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
  fpos = object().localPosition();
  Camera* cam = scene().mainCamera();
  cameramovement = cam ? cam->object().getComponent<::cameramovement>() : nullptr;
  agent = object().getComponent<NavAgent>();
  animator = object().getComponentInChildren<Animator>(true);
  if (guardman) toBeat();
  if (crossbow && crossbowshoot) {
    fposcross = crossbowshoot->object().localPosition();
    frotcross = crossbowshoot->object().localRotation();
  }
  resources = cam ? cam->object().getComponentInChildren<::resources>(true) : nullptr;
}

void Guard::frameStep() {
  if (closecombat) {
    if (dead) return;
    if (tempEnemy) {
      fighter::turnTowards(object(), tempEnemy->position(), scene().deltaTime());
      const float d = distance(object().position(), tempEnemy->position());
      if (d < (crossbow ? bowReach : meleeReach)) {
        setMotion(false, true, false);
        setStopped(true);
      } else {
        setStopped(false);
        setMotion(true, false, false);
        goTo(tempEnemy->position());
      }
    }
    if (targetGone()) offenemy();
    return;
  }
  if (dead) return;
  if (follow) {
    SceneObject* hero = cameramovement ? cameramovement->target : nullptr;
    if (!hero) return;
    if (distance(object().position(), hero->position()) < followNear) {
      setStopped(true);
      if (animator) animator->setBool("run", false);
    } else {
      setStopped(false);
      if (animator) animator->setBool("run", true);
      goTo(hero->position());
    }
    return;
  }
  if (post) {
    if (distance(object().position(), frontPoint()) < beatArrival) goTo(backPoint());
    if (distance(object().position(), backPoint()) < beatArrival) goTo(frontPoint());
  }
}

// ---------------------------------------------------------------- orders

void Guard::followon() { follow = true; }

void Guard::followoff() {
  follow = false;
  setStopped(true);
  if (animator) animator->setBool("run", false);
  // A guard called back goes back to its beat rather than standing where the order left it.
  if (guardman && post && !dead && !closecombat) toBeat();
}

void Guard::setenemy(SceneObject* tempenemy) {
  if (!tempenemy) return;
  lock(tempenemy);
}

void Guard::offenemy() { release(true); }

// ---------------------------------------------------------------- contacts

void Guard::triggerInside(const ContactInfo& c) {
  if (!c.other || closecombat || dead) return;
  if (c.otherHasTag(tags::Enemy) || c.otherHasTag(tags::machineE)) lock(c.other);
}

void Guard::triggerLeave(const ContactInfo& c) {
  if (!c.other) return;
  // Any enemy leaving frees the soldier; the next report locks onto whoever is still near.
  // The combat marker stays until its own delayed call.
  if (c.otherHasTag(tags::Enemy) || c.otherHasTag(tags::machineE)) release(false);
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
  fighter::setBar(hpslider, hp, fhp);
  show(needfish, false);
  fighter::showBar(hpslider, hp);
  invoke("offHP", barTime);
}

void Guard::particleHit(SceneObject& effect) {
  if (effect.compareTag(tags::ballista)) {
    machine = effect.getComponentInParent<::machine>();
    fighter::showBar(hpslider, hp);
    damage();
  }
  if (effect.compareTag(tags::outpost)) {
    outpost = effect.getComponentInParent<::outpost>();
    damage();
  }
  if (effect.compareTag(tags::crossbow)) {
    fighter::showBar(hpslider, hp);
    damage();
  }
}

// ---------------------------------------------------------------- blows

void Guard::doneslash() {
  if (!closecombat || !tempEnemy) return;
  if (!(distance(object().position(), tempEnemy->position()) < strikeReach)) return;
  if (auto* e = tempEnemy->getComponent<Enemy>())
    e->damage();
  else if (auto* m = tempEnemy->getComponent<::machine>())
    m->damage();
}

void Guard::crossbowshot() {
  if (tempEnemy)
    if (auto* e = tempEnemy->getComponent<Enemy>(); e && !e->closecombat) e->setenemy(&object());
  if (!crossbowshoot) return;
  SceneObject& bolt = crossbowshoot->object();
  bolt.setParent(&object(), false);
  bolt.setLocalRotation(frotcross);
  bolt.setLocalPosition(fposcross);
  bolt.setParent(nullptr, true);
  crossbowshoot->play();
}

// ---------------------------------------------------------------- hits, the fall, revival

void Guard::damage() {
  show(needfish, true);
  if (impact) impact->play();
  const float* source = nullptr;
  if (machine)
    source = &machine->dmg;
  else if (outpost)
    source = &outpost->dmg;
  else if (tempEnemy) {
    if (auto* e = tempEnemy->getComponent<Enemy>())
      source = &e->dmg;
    else if (auto* m = tempEnemy->getComponent<::machine>())
      source = &m->dmg;
  }
  hp -= fighter::firstDamage({source});
  fighter::setBarLabel(hpslider, hp);
  if (fighter::setBar(hpslider, hp, fhp) > 0.f) return;
  if (!dead) fall();
}

void Guard::fall() {
  if (animator) animator->setBool(fighter::dieName(scene().random()), true);
  fighter::hideBar(hpslider);
  dead = true;
  object().setTag(tags::Untagged);
  invoke("thisoff", offDelay);
  setStopped(true);
  show(offscreen, false);
  show(needfish, false);
  levelLoader.Loadguardnum();
  levelLoader.Loadinfantrynum();
  levelLoader.Loadarchernum();
  levelLoader.Loadcavalrynum();
  auto lower = [](int& count, void (LevelLoader::*save)(), LevelLoader& l) {
    if (count > 0) {
      count -= 1;
      (l.*save)();
    }
  };
  if (guardman) lower(levelLoader.guardnum, &LevelLoader::Saveguardnum, levelLoader);
  if (infantry) lower(levelLoader.infantrynum, &LevelLoader::Saveinfantrynum, levelLoader);
  if (crossbow) lower(levelLoader.archernum, &LevelLoader::Savearchernum, levelLoader);
  if (cavalry) lower(levelLoader.cavalrynum, &LevelLoader::Savecavalrynum, levelLoader);
}

void Guard::offindic() { show(offscreen, false); }
void Guard::offHP() { fighter::hideBar(hpslider); }
void Guard::thisoff() { object().setActive(false); }

void Guard::backfromdeath() {
  object().setLocalPosition(fpos);
  dead = false;
  hp = fhp;
  setStopped(false);
  object().setTag(tags::Guard);
  if (animator) {
    // The fall's bool would throw it straight back into the fall.
    animator->setBool("die1", false);
    animator->setBool("die2", false);
    animator->play("idle");
  }
  object().setActive(true);
  if (agent) agent->warp(object().position());  // back at its start, not where it fell
  if (guardman) toBeat();
  tempEnemy = nullptr;
  closecombat = false;
  fighter::hideBar(hpslider);
  if (animator) animator->setBool("attack", false);
  fighter::setBar(hpslider, hp, fhp);
}
