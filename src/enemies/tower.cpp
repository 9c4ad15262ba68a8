/*
 * Runs two paths that meet in the dead flag. Enemies reported by the trigger become the target
 * that frameStep() aims and shoots at, with shoottime carrying the time of the last shot between
 * frames. Bolts that strike the tower go from particleHit() to hit(), which has counted() settle
 * the amount and calls collapse() when health is gone. While dead is set both paths return early.
 * Only collapse() touches the saved tower key.
 */
#include "enemies/tower.h"

#include "combat/combattags.h"
#include "combat/fighter.h"
#include "enemies/machine.h"
#include "game_rules.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/fx/particle_effect.h"
#include "platform/ui/slider.h"

using namespace ch;
namespace tags = combattags;

CH_REGISTER_COMPONENT(tower) {
  t.field("unlocker", &tower::unlocker);
  t.field("towernum", &tower::towernum, rules::count(0, 2));
  t.field("crossbow", &tower::crossbow);
  t.field("impact", &tower::impact);
  t.field("impactdeath", &tower::impactdeath);
  t.field("outposthit", &tower::outposthit, rules::count());
  t.field("shoot", &tower::shoot);
  t.field("hpslider", &tower::hpslider);
  t.field("hp", &tower::hp, rules::health());
  t.field("dmg", &tower::dmg, rules::damage());
  t.field("dead", &tower::dead);
  t.method("OFFanim", &tower::OFFanim);
  t.method("offenemy", &tower::offenemy);
  t.method("damage", &tower::damage);
  t.method("backfromdeath", &tower::backfromdeath);
}

namespace {
// The tower's key by its number, as loader, saver and field of the progress record.
struct TowerKey {
  void (LevelLoader::*load)();
  void (LevelLoader::*save)();
  int LevelLoader::*value;
};
// Returns false and leaves out untouched for a number outside 0 to 2, so collapse() then skips
// both the save and the pad.
bool towerKey(int towernum, TowerKey& out) {
  switch (towernum) {
    case 0:
      out = {&LevelLoader::Loadtower1, &LevelLoader::Savetower1, &LevelLoader::tower1};
      return true;
    case 1:
      out = {&LevelLoader::Loadtower2, &LevelLoader::Savetower2, &LevelLoader::tower2};
      return true;
    case 2:
      out = {&LevelLoader::Loadtower3, &LevelLoader::Savetower3, &LevelLoader::tower3};
      return true;
    default:
      return false;
  }
}
}  // namespace

void tower::start() {
  recordStart();
  invoke("OFFanim", 1.f);
}

void tower::OFFanim() {
  if (animator) animator->setEnabled(false);
}

void tower::frameStep() {
  dropRemovedTarget();
  // A wreck neither aims nor shoots.
  if (!attack || dead || !tempEnemy) return;
  // A target at 2 units stays locked, but the crossbow neither turns nor fires until the distance
  // exceeds 2.5. The check for a lost target below still runs.
  if (targetDistance() > minRange && crossbow)
    if (fighter::turretStep(*crossbow, tempEnemy->position(), shoot, shoottime, static_cast<float>(scene().time()),
                            scene().deltaTime()))
      ch::playSound(*this, "tower_shot");
  // A fallen enemy frees it at once; so does one switched off without leaving the volume.
  if (targetGone(false, {Kind::enemySoldier, Kind::enemyMachine})) offenemy();
}

void tower::triggerInside(const ContactInfo& c) {
  if (c.other && (c.otherHasTag(tags::Enemy) || c.otherHasTag(tags::machineE))) lock(c.other);
}

void tower::triggerLeave(const ContactInfo& c) {
  // Any enemy leaving frees the tower, whether or not it was the one aimed at.
  if (c.other && (c.otherHasTag(tags::Enemy) || c.otherHasTag(tags::machineE))) offenemy();
}

void tower::offenemy() { release(); }

void tower::particleHit(SceneObject& effect) {
  if (effect.compareTag(tags::ballista)) {
    // Must be set before hit(), because counted() reads it to choose whose damage applies. If the
    // effect has no machine above it, the handle is empty and counted() falls back to the tower's
    // current target.
    machine = effect.getComponentInParent<::machine>();
    hit(Hit{0.f, nullptr, tags::ballista});
  }
  if (effect.compareTag(tags::crossbow)) hit(Hit{0.f, nullptr, tags::crossbow});
}

Hit tower::counted(const Hit& offered) {
  if (machine) return from(offered, machine->dmg, machine->object());
  return fromTarget(offered, {Kind::enemySoldier, Kind::enemyMachine});
}

void tower::hit(const Hit& offered) {
  // A wreck takes no more hits: it must not collapse (and reopen its pad) twice.
  if (dead) return;
  playImpact();
  // The offered hit carries an amount of 0; the real cost comes from counted(). Health left above
  // zero ends the hit here.
  if (loseHealth(counted(offered).amount) > 0.f) return;
  collapse();
}

void tower::collapse() {
  if (animator) {
    // OFFanim() has switched the controller off by now, so it must run again before "die" can
    // play.
    animator->setEnabled(true);
    animator->play("die");
  }
  if (impactdeath) impactdeath->play();
  fall(true);
  TowerKey key;
  if (towerKey(towernum, key)) {
    (levelLoader.*key.load)();
    // Only a key of 1 is turned to 0, saved and answered by reopening the pad. With any other
    // value the tower still collapses, but key and pad stay as they are.
    if (levelLoader.*key.value == 1) {
      levelLoader.*key.value = 0;
      (levelLoader.*key.save)();
      if (unlocker) unlocker->setActive(true);
    }
  }
  offenemy();
}

void tower::backfromdeath() {
  if (animator) animator->setEnabled(true);
  revive(tags::Guard, "idle", false);
}
