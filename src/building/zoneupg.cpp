/*
 * Turns the saved zone level into the state of the scene: ring size, switched objects, active
 * spawner and camera show. Upzone raises and saves the level, then the zoneup sequence grows the
 * ring, applies the new level's step through runactivate and settles the whole state through
 * zoneupdate. Start goes straight to zoneupdate, without growth. The saved level is the shared
 * state: each step loads it again instead of being handed it.
 */
#include "building/zoneupg.h"

#include <string>

#include "game_rules.h"
#include "hero/cameramovement.h"
#include "platform/audio/audio_system.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/services/analytics.h"
#include "progress/saturating.h"

using ch::SceneObject;

CH_REGISTER_COMPONENT(zoneupg) {
  t.field("zone", &zoneupg::zone);
  t.field("zoneradius", &zoneupg::zoneradius, ch::itemCount(10), rules::distance());
  t.field("cameramovement", &zoneupg::cameramovement);
  t.field("enemygens", &zoneupg::enemygens, rules::items());
  t.field("targets", &zoneupg::targets, rules::items());
  t.field("activate1", &zoneupg::activate1);
  t.field("deactivate1", &zoneupg::deactivate1);
  t.field("activate2", &zoneupg::activate2);
  t.field("deactivate2", &zoneupg::deactivate2);
  t.field("activate3", &zoneupg::activate3);
  t.field("deactivate3", &zoneupg::deactivate3);
  t.field("activate4", &zoneupg::activate4);
  t.field("deactivate4", &zoneupg::deactivate4);
  t.field("activate5", &zoneupg::activate5);
  t.field("deactivate5", &zoneupg::deactivate5);
  t.field("activate6", &zoneupg::activate6);
  t.field("deactivate6", &zoneupg::deactivate6);
  t.field("activate7", &zoneupg::activate7);
  t.field("deactivate7", &zoneupg::deactivate7);
  t.field("activate8", &zoneupg::activate8);
  t.field("deactivate8", &zoneupg::deactivate8);
  t.field("activate9", &zoneupg::activate9);
  t.field("deactivate9", &zoneupg::deactivate9);
  // The strings given to invoke and startSequence below are these names, so a renamed method needs
  // its string changed as well.
  t.method("Upzone", &zoneupg::Upzone);
  t.method("zoneupdate", &zoneupg::zoneupdate);
  t.method("runactivate", &zoneupg::runactivate);
  t.method("showzone", &zoneupg::showzone);
  t.method("onzone", &zoneupg::onzone);
  t.method("offcamzon", &zoneupg::offcamzon);
  t.method("offclip", &zoneupg::offclip);
  t.sequence("zoneup", &zoneupg::zoneup);
}

void zoneupg::start() {
  cameramovement = object().getComponent<::cameramovement>();
  zoneupdate();
}

bool zoneupg::overview() const { return cameramovement && cameramovement->showzone; }

// The level is the index itself, with no shift: level 1 reads entry 1, and levels up to 9 need ten
// entries. On failure `out` is left untouched.
bool zoneupg::radiusOf(int level, ch::Vec3& out) const {
  if (level >= 0 && static_cast<size_t>(level) < zoneradius.size()) {
    out = zoneradius[static_cast<size_t>(level)];
    return true;
  }
  ch::logLine(scene().runtime(), "zoneupg on '" + object().path() + "': 'zoneradius' has " + std::to_string(zoneradius.size()) +
                                     " entries, none for zone level " + std::to_string(level) + "; the ring keeps its size");
  return false;
}

// Levels count from 1 and the arrays from 0, so level 3 switches entry 2. Either half of a pair
// may be unset.
void zoneupg::pair(int k) {
  SceneObject* const on[] = {activate1, activate2, activate3, activate4, activate5, activate6, activate7, activate8, activate9};
  SceneObject* const off[] = {deactivate1, deactivate2, deactivate3, deactivate4, deactivate5,
                              deactivate6, deactivate7, deactivate8, deactivate9};
  if (k < 1 || k > maxLevel) return;
  if (SceneObject* a = on[k - 1]) a->setActive(true);
  if (SceneObject* d = off[k - 1]) d->setActive(false);
}

void zoneupg::allSpawnersOff() {
  for (SceneObject* g : enemygens)
    if (g) g->setActive(false);
}

void zoneupg::spawnerOn(int index) {
  if (index >= 0 && static_cast<size_t>(index) < enemygens.size() && enemygens[static_cast<size_t>(index)])
    enemygens[static_cast<size_t>(index)]->setActive(true);
  else
    ch::logLine(scene().runtime(), "zoneupg on '" + object().path() + "': 'enemygens' has no spawner " + std::to_string(index));
}

bool zoneupg::targetActive(int index) const {
  return index >= 0 && static_cast<size_t>(index) < targets.size() && targets[static_cast<size_t>(index)] &&
         targets[static_cast<size_t>(index)]->activeInHierarchy();
}

// An index outside the list clears showobj, but the show still starts. The long show hides the
// ring, and onzone brings it back after 5 s.
void zoneupg::showTarget(int index, bool longShow) {
  if (!cameramovement) return;
  cameramovement->showobj =
      index >= 0 && static_cast<size_t>(index) < targets.size() ? targets[static_cast<size_t>(index)] : nullptr;
  if (longShow) {
    cameramovement->onshow1();
    if (zone) zone->setActive(false);
    invoke("onzone", 5.f);
  } else {
    cameramovement->onshow();
  }
}

void zoneupg::setFarClip(float distance) {
  if (ch::Camera* cam = scene().mainCamera()) cam->farClip = distance;
}

void zoneupg::Upzone() {
  levelLoader.LoadZone();
  // The new level is saved before the ring starts to grow, so a restart during the growth comes up
  // in the new level's state.
  levelLoader.zone = saturatingAdd(levelLoader.zone, 1);
  levelLoader.SaveZone();
  ch::playSound(*this, "zone_up");
  if (cameramovement) cameramovement->showzone = true;
  startSequence("zoneup");
  setFarClip(overviewFarClip);
  levelLoader.LoadZone();
  scene().runtime().service<ch::Analytics>().progressionComplete(std::to_string(levelLoader.zone));
}

ch::Sequence zoneupg::zoneup() {
  levelLoader.LoadZone();
  const int level = levelLoader.zone;
  ch::Vec3 goal{0.f};
  const bool grow = radiusOf(level, goal) && zone;
  // With no ring or no size for the level the loop is skipped and the effects follow at once. A
  // ring growing by 2 units along one axis takes 4 s.
  while (grow && !ch::vecEqual(zone->localScale(), goal)) {
    zone->setLocalScale(ch::moveTowards(zone->localScale(), goal, growthRate * scene().deltaTime()));
    co_await ch::nextFrame();
  }
  runactivate();
  invoke("offcamzon", 1.f);
  invoke("offclip", 5.f);
  // Must come after runactivate: at levels 8 and 9 that leaves every spawner off, and this call
  // switches on spawner 6 or 7.
  zoneupdate();
}

void zoneupg::zoneupdate() {
  levelLoader.LoadZone();
  const int level = levelLoader.zone;
  ch::Vec3 size{0.f};
  if (zone && radiusOf(level, size)) zone->setLocalScale(size);
  if (level == 1) {
    pair(1);
    return;
  }
  if (level < 2 || level > maxLevel) return;
  // Replays the pairs in rising order, so the later level wins where an object is in several:
  // switched on at 3 and off at 5, it ends off at level 5.
  for (int k = 1; k <= level; ++k) pair(k);
  allSpawnersOff();
  spawnerOn(level - 2);
  if (level == 8) return;  // no show at level 8
  // Level 5 looks at target 3; level 9 would give 7 but uses 6.
  const int target = level == 9 ? 6 : level - 2;
  if (targetActive(target)) showTarget(target, level == 6);
}

void zoneupg::runactivate() {
  levelLoader.LoadZone();
  const int level = levelLoader.zone;
  if (level == 1) {
    pair(1);
  } else if (level >= 2 && level <= 7) {
    // Just the new level's pair is switched here; the pairs of earlier levels are replayed by
    // zoneupdate.
    pair(level);
    // The upgrade shows its target even when it is inactive: the camera glides to it.
    showTarget(level - 2, level == 6);
    allSpawnersOff();
    spawnerOn(level - 2);
  } else if (level == 8) {
    pair(8);
    if (cameramovement) cameramovement->onshow();
    allSpawnersOff();
  } else if (level == 9) {
    pair(9);
    if (cameramovement) cameramovement->onshow();
    allSpawnersOff();
    if (targetActive(6)) showTarget(6, false);
  }
}

void zoneupg::showzone() {
  if (cameramovement) cameramovement->showzone = true;
  setFarClip(overviewFarClip);
  invoke("offcamzon", 3.f);
  // The wide clip distance outlasts the overview flag by 3 s, so the far view is not cut off the
  // moment the flag falls.
  invoke("offclip", 6.f);
}

void zoneupg::onzone() {
  if (zone) zone->setActive(true);
}

void zoneupg::offcamzon() {
  if (cameramovement) cameramovement->showzone = false;
}

void zoneupg::offclip() { setFarClip(normalFarClip); }
