// Every pad of the kingdom can be walked onto, at every zone: from where the hero starts a
// navigation path leads onto the pad's own volume, and a hero standing at the path's end is on
// the pad (it starts taking his coins).  Each zone is played twice: on a save that holds only
// the zone (the pads of an unbuilt kingdom) and on one where everything is built (pads that
// stand beside buildings, the rebuild pads of machines and towers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "building/unlocker.h"
#include "platform/nav/navigation.h"
#include "platform/physics/box_collider.h"
#include "support/scenario.h"

namespace {

using ch::Vec3;

struct Case {
  int zone;
  bool built;
};

class PadReach : public ::testing::TestWithParam<Case> {};

// The pad's own volume, in its frame, holds the point (the hero's feet).
bool onPad(const ch::SceneObject& pad, const Vec3& p) {
  for (auto* volume : pad.getComponents<ch::BoxCollider>()) {
    if (!volume->isTrigger) continue;
    const Vec3 local = pad.inverseTransformPoint(p) - volume->center;
    if (std::abs(local.x) <= volume->size.x * 0.5f && std::abs(local.z) <= volume->size.z * 0.5f) return true;
  }
  return false;
}

TEST_P(PadReach, EveryPadOfTheZoneCanBeWalkedOntoFromTheStart) {
  const Case c = GetParam();
  ch::test::Scenario k(ch::test::Scenario::Options{1, "pad-reach", false});
  k.store().setInt("zone", c.zone);
  k.store().setInt("tut", 20);
  for (const char* key : {"coin", "wood", "rock"}) k.store().setInt(key, 5000);
  if (c.built) {
    for (const char* pad : {"throneplace", "barrack", "woodhouse", "smithhouse", "fishhouse", "mine", "factory", "mageplace",
                            "tower1", "tower2", "tower3", "guard", "house"})
      k.store().setInt(pad, 10);
    for (const char* key : {"catapult", "ballista"}) k.store().setInt(key, 2);
    for (const char* key : {"horse", "woodworker"}) k.store().setInt(key, 1);
  }
  k.start("scenes/meadow.json");
  k.simulate(2.0);  // the navigation tiles take the raised buildings in
  ch::SceneObject& hero = k.at("Hero");
  const Vec3 start = hero.position();
  auto& nav = k.scene().system<ch::Navigation>();

  // Every pad that can show at this zone.  Unbuilt, that is every pad held by what is on
  // (its own object may be off: a pad an earlier one opens).  Built, the pads still open and
  // those that come back when their tower or machine falls; a finished building stands on
  // its own pad for good.
  std::vector<unlocker*> pads;
  k.scene().forEachObject([&](ch::SceneObject& o) {
    auto* u = o.getComponent<unlocker>();
    if (!u || (o.parent() && !o.parent()->activeInHierarchy())) return;
    using K = unlocker::Kind;
    const K kind = u->kind();
    const bool rebuilds =
        kind == K::catapult || kind == K::ballista || kind == K::tower1 || kind == K::tower2 || kind == K::tower3;
    if (!c.built || o.activeInHierarchy() || rebuilds) pads.push_back(u);
  });
  ASSERT_FALSE(pads.empty());
  int active = 0;
  for (unlocker* u : pads) {
    ch::SceneObject& pad = u->object();
    const ch::Navigation::Path path = nav.findPath(start, pad.position());
    ASSERT_EQ(path.status, ch::Navigation::Path::Status::Complete) << pad.path() << " at zone " << c.zone << ": no way there";
    const Vec3 end = path.corners.back();
    EXPECT_TRUE(onPad(pad, end)) << pad.path() << " at zone " << c.zone << (c.built ? " (built)" : "") << ": the way ends at "
                                 << end.x << ", " << end.z << ", off the pad at " << pad.position().x << ", " << pad.position().z;
    if (!pad.activeInHierarchy()) continue;
    // Standing there he is on it: it starts taking what he holds.
    ++active;
    hero.setPosition(end);
    k.frames(4);
    EXPECT_TRUE(u->counton || !pad.activeInHierarchy()) << pad.path() << " at zone " << c.zone << " does not see him on it";
    hero.setPosition(start);
    k.frames(2);
  }
  if (!c.built) {
    EXPECT_GT(active, 0) << "the zone offers pads to pay";
  }
}

std::vector<Case> everyZone() {
  std::vector<Case> out;
  for (int z = 0; z <= 9; ++z)
    for (bool built : {false, true}) out.push_back({z, built});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Zones, PadReach, ::testing::ValuesIn(everyZone()), [](const auto& info) {
  return "Zone" + std::to_string(info.param.zone) + (info.param.built ? "Built" : "New");
});

}  // namespace
