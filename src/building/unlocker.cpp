// Index
//   1. registration
//   2. kinds, keys and saved prices
//   3. start and payment
//   4. completion: the building raised, experience, the hero kept clear
//   5. shows and activation
#include "building/unlocker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "building/unlockmove.h"
#include "building/zoneupg.h"
#include "economy/resources.h"
#include "enemies/machinepl.h"
#include "enemies/tower.h"
#include "game_rules.h"
#include "hero/player.h"
#include "kingdom/kingdom.h"
#include "platform/audio/audio_system.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/text_label.h"
#include "progress/saturating.h"
#include "progression/playerui.h"

using ch::SceneObject;

// ================================================================ 1. registration

CH_REGISTER_COMPONENT(unlocker) {
  t.field("xpadd", &unlocker::xpadd, rules::count(0, 1e6));
  t.field("throne", &unlocker::throne);
  t.field("barrack", &unlocker::barrack);
  t.field("guard", &unlocker::guard);
  t.field("zone", &unlocker::zone);
  t.field("woodhouse", &unlocker::woodhouse);
  t.field("houseupg", &unlocker::houseupg);
  t.field("smithhouse", &unlocker::smithhouse);
  t.field("fish", &unlocker::fish);
  t.field("mine", &unlocker::mine);
  t.field("factory", &unlocker::factory);
  t.field("catapult", &unlocker::catapult);
  t.field("ballista", &unlocker::ballista);
  t.field("mageplace", &unlocker::mageplace);
  t.field("tower1", &unlocker::tower1);
  t.field("tower2", &unlocker::tower2);
  t.field("tower3", &unlocker::tower3);
  t.field("needed", &unlocker::needed, rules::count());
  t.field("neededcoin", &unlocker::neededcoin, rules::price());
  t.field("neededwood", &unlocker::neededwood, rules::price());
  t.field("neededrock", &unlocker::neededrock, rules::price());
  t.field("cointxt", &unlocker::cointxt);
  t.field("woodtxt", &unlocker::woodtxt);
  t.field("rocktxt", &unlocker::rocktxt);
  t.field("activate", &unlocker::activate, rules::items());
  t.field("deactivate", &unlocker::deactivate, rules::items());
  t.field("coincounter", &unlocker::coincounter);
  t.field("woodcounter", &unlocker::woodcounter);
  t.field("rockcounter", &unlocker::rockcounter);
  t.field("building", &unlocker::building);
  t.field("lit", &unlocker::lit);
  t.method("checkmultiple", &unlocker::checkmultiple);
  t.method("buildingappear", &unlocker::buildingappear);
  t.method("buildingoff", &unlocker::buildingoff);
}

// ================================================================ 2. kinds, keys and saved prices

namespace {

template <class T>
T* onMainCamera(ch::Scene& scene) {
  ch::Camera* cam = scene.mainCamera();
  return cam ? cam->object().getComponentInChildren<T>(true) : nullptr;
}

struct KindKey {
  void (LevelLoader::*load)();
  void (LevelLoader::*save)();
  int LevelLoader::*count;
};

// The saved completion count of each kind; a zone pad's key is the zone level itself.
KindKey keyOf(unlocker::Kind k) {
  using K = unlocker::Kind;
  switch (k) {
    case K::throne:
      return {&LevelLoader::LoadThrone, &LevelLoader::SaveThrone, &LevelLoader::throneplace};
    case K::barrack:
      return {&LevelLoader::LoadBarrack, &LevelLoader::SaveBarrack, &LevelLoader::barrack};
    case K::guard:
      return {&LevelLoader::LoadGuard, &LevelLoader::SaveGuard, &LevelLoader::guard};
    case K::zone:
      return {&LevelLoader::LoadZone, &LevelLoader::SaveZone, &LevelLoader::zone};
    case K::woodhouse:
      return {&LevelLoader::Loadwoodhouse, &LevelLoader::Savewoodhouse, &LevelLoader::woodhouse};
    case K::houseupg:
      return {&LevelLoader::Loadhouse, &LevelLoader::Savehouse, &LevelLoader::house};
    case K::smithhouse:
      return {&LevelLoader::Loadsmithhouse, &LevelLoader::Savesmithhouse, &LevelLoader::smithhouse};
    case K::mine:
      return {&LevelLoader::Loadmine, &LevelLoader::Savemine, &LevelLoader::mine};
    case K::factory:
      return {&LevelLoader::Loadfactory, &LevelLoader::Savefactory, &LevelLoader::factory};
    case K::catapult:
      return {&LevelLoader::Loadcatapult, &LevelLoader::Savecatapult, &LevelLoader::catapult};
    case K::ballista:
      return {&LevelLoader::Loadballista, &LevelLoader::Saveballista, &LevelLoader::ballista};
    case K::mageplace:
      return {&LevelLoader::Loadmageplace, &LevelLoader::Savemageplace, &LevelLoader::mageplace};
    case K::tower1:
      return {&LevelLoader::Loadtower1, &LevelLoader::Savetower1, &LevelLoader::tower1};
    case K::tower2:
      return {&LevelLoader::Loadtower2, &LevelLoader::Savetower2, &LevelLoader::tower2};
    case K::tower3:
      return {&LevelLoader::Loadtower3, &LevelLoader::Savetower3, &LevelLoader::tower3};
    case K::fish:
      return {&LevelLoader::Loadfishhouse, &LevelLoader::Savefishhouse, &LevelLoader::fishhouse};
    case K::none:
      break;
  }
  return {nullptr, nullptr, nullptr};
}

void setLabel(ch::TextLabel* label, int value) {
  if (label) label->text = std::to_string(value);
}

}  // namespace

unlocker::Kind unlocker::kind() const {
  // Precedence, not declaration order: the fish house comes last.
  const std::pair<bool, Kind> order[] = {
      {throne, Kind::throne},       {barrack, Kind::barrack},   {guard, Kind::guard},           {zone, Kind::zone},
      {woodhouse, Kind::woodhouse}, {houseupg, Kind::houseupg}, {smithhouse, Kind::smithhouse}, {mine, Kind::mine},
      {factory, Kind::factory},     {catapult, Kind::catapult}, {ballista, Kind::ballista},     {mageplace, Kind::mageplace},
      {tower1, Kind::tower1},       {tower2, Kind::tower2},     {tower3, Kind::tower3},         {fish, Kind::fish}};
  for (const auto& [set, k] : order)
    if (set) return k;
  return Kind::none;
}

const char* unlocker::kindName(Kind k) {
  static const char* const names[] = {"none",      "throne",     "barrack", "guard",   "zone",     "woodhouse",
                                      "houseupg",  "smithhouse", "mine",    "factory", "catapult", "ballista",
                                      "mageplace", "tower1",     "tower2",  "tower3",  "fish"};
  return names[static_cast<int>(k)];
}

int unlocker::loadKindCount() {
  KindKey key = keyOf(kind());
  if (!key.load) return 0;
  (levelLoader.*key.load)();
  return levelLoader.*key.count;
}

void unlocker::raiseKindKey(Kind k) {
  KindKey key = keyOf(k);
  if (!key.load) return;
  (levelLoader.*key.load)();
  levelLoader.*key.count = saturatingAdd(levelLoader.*key.count, 1);
  (levelLoader.*key.save)();
}

unlocker::Payment unlocker::payment(int index) {
  switch (index) {
    case 0:
      return {&neededcoin,
              fneededcoin,
              cointxt,
              coincounter,
              &LevelLoader::LoadCoin,
              &LevelLoader::SaveCoin,
              &LevelLoader::coin,
              &::resources::updatecoin};
    case 1:
      return {&neededwood,
              fneededwood,
              woodtxt,
              woodcounter,
              &LevelLoader::LoadWood,
              &LevelLoader::SaveWood,
              &LevelLoader::wood,
              &::resources::updatewood};
    default:
      return {&neededrock,
              fneededrock,
              rocktxt,
              rockcounter,
              &LevelLoader::LoadRock,
              &LevelLoader::SaveRock,
              &LevelLoader::rock,
              &::resources::updaterock};
  }
}

std::string unlocker::priceKey(int resource) const {
  const Kind k = kind();
  if (k == Kind::none) return {};
  static const char* const names[] = {"coin", "wood", "rock"};
  return std::string("pad.") + kindName(k) + "." + std::to_string(needed) + "." + names[resource];
}

std::string unlocker::wreckKey() const {
  return std::string("pad.") + kindName(kind()) + "." + std::to_string(needed) + ".wreck";
}

bool unlocker::holdsWreck() {
  const Kind k = kind();
  return (k == Kind::catapult || k == Kind::ballista) && levelLoader.LoadInt(wreckKey(), 0) != 0;
}

void unlocker::setWreck(bool fallen) {
  const Kind k = kind();
  if (k == Kind::catapult || k == Kind::ballista) levelLoader.SaveInt(wreckKey(), fallen ? 1 : 0);
}

int unlocker::builtCount() {
  const int standing = loadKindCount();
  const Kind k = kind();
  if ((k != Kind::catapult && k != Kind::ballista) || !levelLoader.store()) return standing;
  // Every wreck of the kind, whichever pad keeps it.
  const std::string prefix = std::string("pad.") + kindName(k) + ".", suffix = ".wreck";
  int wrecks = 0;
  for (const auto& entry : levelLoader.store()->entries()) {
    const std::string& key = entry.first;
    if (key.size() > prefix.size() + suffix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
        key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0 && levelLoader.LoadInt(key, 0) != 0)
      ++wrecks;
  }
  return saturatingAdd(std::max(standing, 0), wrecks);
}

void unlocker::savePrice(int resource) {
  const std::string key = priceKey(resource);
  if (!key.empty()) levelLoader.SaveInt(key, *payment(resource).remaining);
}

void unlocker::restorePaid() {
  if (kind() == Kind::none) return;
  bool anyLeft = false, anyPrice = false;
  for (int i = 0; i < 3; ++i) {
    Payment p = payment(i);
    // Never more than the full price nor below nothing: the scene's prices may have changed
    // since the save, and a hand-edited save is not trusted.
    *p.remaining = std::clamp(levelLoader.LoadInt(priceKey(i), p.full), 0, std::max(p.full, 0));
    anyLeft = anyLeft || *p.remaining > 0;
    anyPrice = anyPrice || p.full > 0;
  }
  // A pad saved as fully paid but not finished could never complete (payment starts only
  // while something is left): it asks its price again rather than stay stuck.
  if (anyPrice && !anyLeft) {
    neededcoin = fneededcoin;
    neededwood = fneededwood;
    neededrock = fneededrock;
  }
}

void unlocker::showPrices() {
  setLabel(cointxt, neededcoin);
  setLabel(woodtxt, neededwood);
  setLabel(rocktxt, neededrock);
}

void unlocker::setAll(const std::vector<SceneObject*>& list, bool active) {
  // Walk a copy: an object switched here may run code that changes the list's owner.
  const std::vector<SceneObject*> copy = list;
  for (SceneObject* o : copy)
    if (o) o->setActive(active);
}

// ================================================================ 3. start and payment

void unlocker::start() {
  started_ = true;
  resources = onMainCamera<::resources>(scene());
  fneededcoin = neededcoin;
  fneededwood = neededwood;
  fneededrock = neededrock;
  if (kind() == Kind::none) {
    showPrices();
    return;
  }
  // Open to rebuild a machine that lies wrecked (its machine, starting, switched it on).
  if (rebuildsFallen()) {
    restorePaid();
    showPrices();
    return;
  }
  if (builtCount() <= needed) restorePaid();
  showPrices();
  if (builtCount() > needed) {
    // Finished in an earlier game: the finished state at once, without raising or experience.
    setAll(activate, true);
    setAll(deactivate, false);
    object().setActive(false);
  }
}

bool unlocker::isHeroBody(const ch::ContactInfo& c) { return c.otherHasTag("Player") && !c.otherIsTrigger; }

void unlocker::startFlight(SceneObject* flight, SceneObject* hero) {
  counton = true;
  if (!flight) return;
  if (auto* move = flight->getComponent<unlockmove>()) move->pl = hero;
  flight->setActive(true);  // an active flight goes on as it is
}

void unlocker::triggerInside(const ch::ContactInfo& c) {
  if (!isHeroBody(c)) return;
  // Shown under the hero, the pad waits until he has left it.  A body dropped without a leaving
  // report (the hero mounting, fainting) is gone too once its reports stop for a step; the
  // first report after the pad shows is the entering one, a step later.
  const uint64_t now = scene().system<ch::PhysicsWorld>().stepCount();
  if (waitsForStepOff_ && now > heroSeenStep_ + 2) waitsForStepOff_ = false;
  heroSeenStep_ = now;
  if (waitsForStepOff_) return;
  levelLoader.LoadCoin();
  levelLoader.LoadWood();
  levelLoader.LoadRock();
  if (levelLoader.coin > 0 && neededcoin > 0) startFlight(coincounter, c.other);
  if (levelLoader.wood > 0 && neededwood > 0) startFlight(woodcounter, c.other);
  // Stone starts a payment only when the hero holds all that is left of the stone price.
  if (levelLoader.rock >= neededrock && neededrock > 0 && levelLoader.rock > 0) startFlight(rockcounter, c.other);
  heroOn_ = true;
  lacking_[0] = neededcoin > 0 && levelLoader.coin <= 0;
  lacking_[1] = neededwood > 0 && levelLoader.wood <= 0;
  const bool stoneRuns = rockcounter && rockcounter->activeSelf();
  lacking_[2] = neededrock > 0 && (levelLoader.rock <= 0 || (levelLoader.rock < neededrock && !stoneRuns));
  showLit();
}

void unlocker::showLit() {
  bool paying = false;
  for (SceneObject* f : {coincounter, woodcounter, rockcounter}) paying = paying || (counton && f && f->activeSelf());
  if (lit && lit->activeSelf() != paying) lit->setActive(paying);
}

void unlocker::triggerLeave(const ch::ContactInfo& c) {
  if (!isHeroBody(c)) return;
  waitsForStepOff_ = false;
  counton = false;
  heroOn_ = false;
  stopFlights();
  showLit();
}

void unlocker::stopFlights() {
  for (SceneObject* f : {coincounter, woodcounter, rockcounter})
    if (f) f->setActive(false);
}

void unlocker::frameStep() {
  showLit();
  if (!counton) return;
  for (int i = 0; i < 3; ++i) {
    Payment p = payment(i);
    (levelLoader.*p.load)();
    int& held = levelLoader.*p.count;
    if (held <= 0) {
      if (p.flight) p.flight->setActive(false);
      lacking_[i] = *p.remaining > 0;
      continue;
    }
    if (*p.remaining > 0) {
      *p.remaining -= 1;
      setLabel(p.label, *p.remaining);
      savePrice(i);
      held = saturatingSubtract(held, 1);
      (levelLoader.*p.save)();
      if (resources) (resources->*p.refresh)();
    }
    if (*p.remaining <= 0) {
      const int before = completions_;
      checkmultiple();
      if (p.flight) p.flight->setActive(false);
      if (completions_ != before) return;  // completed this frame: nothing more is drawn
    }
  }
}

// ================================================================ 4. completion

void unlocker::checkmultiple() {
  if (neededcoin > 0 || neededwood > 0 || neededrock > 0 || once) return;
  once = true;
  ++completions_;
  ch::playSound(*this, "pad_complete");
  if (resources) {
    resources->updaterock();
    resources->updatecoin();
    resources->updatewood();
  }
  counton = false;
  stopFlights();
  setAll(deactivate, false);
  const Kind k = kind();
  switch (k) {
    case Kind::none:
      return;  // paid, but nothing to finish
    case Kind::guard:
    case Kind::zone:
      switchOver(k);
      return;
    case Kind::mageplace:
      if (needed == 0) {
        SceneObject* body = Kingdom::heroIn(scene());
        if (Player* hero = body ? body->getComponent<Player>() : nullptr) hero->magestory();
      }
      raise(k);
      return;
    default:
      raise(k);
      returnCheck(k);
      return;
  }
}

void unlocker::raise(Kind k) {
  ch::playSound(*this, "building_rise");
  if (building) {
    building->setParent(nullptr, true);
    building->setActive(true);
  } else {
    ch::logLine(scene().runtime(),
                "unlocker on '" + object().path() + "': no raising effect ('building') for a " + kindName(k) + " pad");
  }
  // Delayed calls belong to the pad and run although it is deactivated next.
  invoke("buildingappear", appearDelay);
  invoke("buildingoff", effectDelay);
  object().setActive(false);
  raiseKindKey(k);
  if (k == Kind::factory) raiseKindKey(Kind::catapult);  // a factory comes with its first catapult
}

void unlocker::switchOver(Kind k) {
  setAll(activate, true);
  setAll(deactivate, false);
  if (k == Kind::guard) raiseKindKey(k);
  object().setActive(false);
  awardExperience();
  if (k == Kind::zone) {
    ch::Camera* cam = scene().mainCamera();
    if (auto* z = cam ? cam->object().getComponent<zoneupg>() : nullptr) z->Upzone();
  }
}

void unlocker::returnCheck(Kind k) {
  const bool machineKind = k == Kind::catapult || k == Kind::ballista;
  const bool towerKind = k == Kind::tower1 || k == Kind::tower2 || k == Kind::tower3;
  if (machineKind || towerKind) {
    SceneObject* first = activate.empty() ? nullptr : activate.front();
    if (!first || !(machineKind ? first->getComponent<machinePL>() != nullptr : first->getComponent<tower>() != nullptr))
      ch::logLine(scene().runtime(), "unlocker on '" + object().path() + "': a " + kindName(k) + " pad needs its " +
                                         (machineKind ? "machine" : "tower") + " as the first object of 'activate'");
  }
  // Every fallen tower or machine this pad raises comes back whole: the factory's pad also
  // raises the catapult, whose fall reopens it.
  for (SceneObject* o : activate) {
    if (!o) continue;
    if (auto* m = o->getComponent<machinePL>(); m && m->dead) m->backfromdeath();
    if (auto* t = o->getComponent<tower>(); t && t->dead) t->backfromdeath();
  }
}

bool unlocker::rebuildsFallen() const {
  for (SceneObject* o : activate) {
    if (!o) continue;
    if (auto* m = o->getComponent<machinePL>(); m && m->dead) return true;
    if (auto* t = o->getComponent<tower>(); t && t->dead) return true;
  }
  return false;
}

void unlocker::awardExperience() {
  if (auto* ui = onMainCamera<playerUI>(scene())) {
    ui->xpadder = xpadd;
    ui->addxp();
  }
}

SceneObject* unlocker::heroBody(float& radius) const {
  SceneObject* hero = Kingdom::heroIn(scene());
  radius = 0.f;
  if (hero)
    if (auto* body = hero->getComponent<ch::CapsuleCollider>()) radius = body->radius;
  return hero;
}

bool unlocker::footprintInside(const SceneObject& o, const ch::BoxCollider& walls, const ch::Vec3& at, float radius,
                               ch::Vec3* local) {
  const ch::Vec3 half = walls.size * 0.5f;
  const ch::Vec3 p = o.inverseTransformPoint(at) - walls.center;
  const ch::Vec3 scale = o.lossyScale();
  const float rx = radius / std::max(scale.x, 1e-6f), rz = radius / std::max(scale.z, 1e-6f);
  if (local) *local = p;
  return std::abs(p.x) < half.x + rx && std::abs(p.z) < half.z + rz;
}

bool unlocker::heroStandsOnIt() const {
  float radius = 0.f;
  const SceneObject* hero = heroBody(radius);
  if (!hero || !hero->activeInHierarchy()) return false;
  for (auto* volume : object().getComponents<ch::BoxCollider>())
    if (volume->isTrigger && footprintInside(object(), *volume, hero->position(), radius)) return true;
  return false;
}

void unlocker::keepHeroClear() {
  float radius = 0.f;
  SceneObject* hero = heroBody(radius);
  if (!hero) return;
  for (SceneObject* o : activate) {
    if (!o) continue;
    for (auto* walls : o->getComponents<ch::BoxCollider>()) {
      if (walls->isTrigger) continue;
      ch::Vec3 local;
      if (!footprintInside(*o, *walls, hero->position(), radius, &local)) continue;
      // Out by the front, the side that faces the camera, so the player sees the new building
      // and the hero in front of it.
      const float rz = radius / std::max(o->lossyScale().z, 1e-6f);
      local.z = -(walls->size.z * 0.5f + rz + clearance);
      const ch::Vec3 out = o->transformPoint(local + walls->center);
      hero->setPosition(ch::Vec3(out.x, hero->position().y, out.z));
    }
  }
}

// ================================================================ 5. shows and activation

void unlocker::buildingappear() {
  // The building rises where the hero may still stand: the hero steps out in front of it
  // rather than end up inside its walls.
  keepHeroClear();
  setAll(activate, true);
  awardExperience();
}

void unlocker::buildingoff() {
  if (building) building->setActive(false);
  object().setActive(false);
}

void unlocker::onActivation() {
  waitsForStepOff_ = heroStandsOnIt();
  heroSeenStep_ = scene().system<ch::PhysicsWorld>().stepCount();
  // A finished pad switched on again in play (the zone controller re-applies every level's
  // objects after an upgrade) would ask its full price a second time and take it from a hero
  // standing there; it goes again at once, as it does on a later start.
  if (!started_ || kind() == Kind::none) return;
  // Switched on by a fallen tower or machine, whose count key may not be the pad's own (the
  // factory's pad rebuilds the catapult): it stays open for the rebuild.
  if (rebuildsFallen()) return;
  if (builtCount() > needed) object().setActive(false);
}

void unlocker::onDeactivation() {
  // A pad that comes back asks the full price again.  Before start the full prices are not
  // copied yet, and the editor values are the full prices already.  The end of the run is no
  // deactivation in play: what is still to pay stays saved for the next start.
  heroOn_ = false;
  waitsForStepOff_ = false;
  if (!started_ || scene().tearingDown()) return;
  neededcoin = fneededcoin;
  neededwood = fneededwood;
  neededrock = fneededrock;
  for (int i = 0; i < 3; ++i) savePrice(i);
  showPrices();
  once = false;
}
