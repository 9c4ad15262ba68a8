// Nothing in the kingdom stands inside anything else: at every zone, with every pad paid and
// the horse and the mage still to win or already won, the ground taken by each solid thing
// (its solid colliders and the obstacle it cuts out of the navigation mesh) is clear of the
// ground every other one takes, as the kingdom starts.  Walkers may brush past each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "building/kingdom_run.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/physics/collider.h"

namespace {

// How far two footprints may reach into each other before they stand inside one another
// (a shared wall or a soldier's shoulder against a post is fine).
constexpr float kTolerance = 0.15f;

struct Footprint {
  const ch::SceneObject* object;
  std::vector<ch::Vec2> hull;  // convex, in world x/z
  float minY, maxY;
};

// How deep two convex polygons reach into each other along the axis where they reach least
// (0 or less: apart).
float penetration(const std::vector<ch::Vec2>& a, const std::vector<ch::Vec2>& b) {
  float least = 1e9f;
  for (const auto* poly : {&a, &b})
    for (size_t i = 0; i < poly->size(); ++i) {
      const ch::Vec2 e = (*poly)[(i + 1) % poly->size()] - (*poly)[i];
      const float len = std::sqrt(e.x * e.x + e.y * e.y);
      if (len < 1e-6f) continue;
      const ch::Vec2 n(-e.y / len, e.x / len);
      auto span = [&](const std::vector<ch::Vec2>& q) {
        float lo = 1e9f, hi = -1e9f;
        for (const ch::Vec2& v : q) {
          const float d = v.x * n.x + v.y * n.y;
          lo = std::min(lo, d);
          hi = std::max(hi, d);
        }
        return std::pair{lo, hi};
      };
      const auto [alo, ahi] = span(a);
      const auto [blo, bhi] = span(b);
      least = std::min(least, std::min(ahi, bhi) - std::max(alo, blo));
    }
  return least;
}

std::vector<Footprint> footprints(ch::Scene& scene) {
  std::vector<Footprint> out;
  scene.forEachObject([&](ch::SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* col = dynamic_cast<const ch::Collider*>(c.get())) {
        if (col->isTrigger || col->isGround()) continue;
        std::vector<ch::Vec3> tris;
        col->worldTriangles(tris);
        if (tris.empty()) continue;
        std::vector<ch::Vec2> flat;
        float lo = 1e9f, hi = -1e9f;
        for (const ch::Vec3& p : tris) {
          flat.emplace_back(p.x, p.z);
          lo = std::min(lo, p.y);
          hi = std::max(hi, p.y);
        }
        if (hi < 0.3f) continue;  // flat on the ground: nothing stands in it
        out.push_back({&o, ch::convexHull(flat), lo, hi});
      } else if (auto* obstacle = dynamic_cast<const ch::NavObstacle*>(c.get())) {
        const ch::NavObstacle::Footprint f = obstacle->footprint();
        std::vector<ch::Vec2> hull = f.corners;
        if (f.cylinder && !f.corners.empty()) {
          hull.clear();
          for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * 3.14159265f / 6.f;
            hull.emplace_back(f.corners[0].x + f.radius * std::cos(a), f.corners[0].y + f.radius * std::sin(a));
          }
        }
        out.push_back({&o, ch::convexHull(hull), f.minY, f.maxY});
      }
    }
  });
  return out;
}

bool related(const ch::SceneObject* a, const ch::SceneObject* b) {
  for (const ch::SceneObject* p = a; p; p = p->parent())
    if (p == b) return true;
  for (const ch::SceneObject* p = b; p; p = p->parent())
    if (p == a) return true;
  return false;
}

// Every pair of unrelated footprints that stand inside each other, one line each.
std::vector<std::string> overlaps(ch::Scene& scene) {
  const auto all = footprints(scene);
  std::vector<std::string> found;
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      const Footprint &a = all[i], &b = all[j];
      if (related(a.object, b.object)) continue;
      // Two walkers brush past each other as they go; a walker inside a building is a fault.
      if (a.object->getComponent<ch::NavAgent>() && b.object->getComponent<ch::NavAgent>()) continue;
      if (std::min(a.maxY, b.maxY) - std::max(a.minY, b.minY) <= kTolerance) continue;  // one above the other
      const float depth = penetration(a.hull, b.hull);
      if (depth <= kTolerance) continue;
      std::ostringstream line;
      line << a.object->path() << " and " << b.object->path() << " reach " << depth << " into each other";
      found.push_back(line.str());
    }
  return found;
}

struct Case {
  int zone;
  bool won;  // the horse and the mage won (their keeper and camp gone, the mage following)
};

class Footprints : public ::testing::TestWithParam<Case> {};

TEST_P(Footprints, EverySolidThingStandsClearOfTheOthers) {
  const Case c = GetParam();
  KingdomRun k("footprints-" + std::to_string(c.zone) + (c.won ? "-won" : ""));
  k.store().setInt("zone", c.zone);
  k.store().setInt("tut", 99);
  for (const char* pad : {"throneplace", "barrack", "woodhouse", "smithhouse", "fishhouse", "mine", "factory", "catapult",
                          "ballista", "mageplace", "tower1", "tower2", "tower3", "guard", "house"})
    k.store().setInt(pad, 10);
  for (const char* army : {"guardnum", "infantrynum", "archernum", "cavalrynum"}) k.store().setInt(army, 4);
  if (c.won)
    for (const char* key : {"horse", "mage", "woodworker"}) k.store().setInt(key, 1);
  k.start();
  int footprintCount = static_cast<int>(footprints(k.scene()).size());
  EXPECT_GT(footprintCount, 20) << "the kingdom's buildings, trees, rocks and people are all there";
  for (const std::string& fault : overlaps(k.scene())) ADD_FAILURE() << "zone " << c.zone << ": " << fault;
}

std::vector<Case> everyZone() {
  std::vector<Case> cases;
  for (int z = 0; z <= 9; ++z)
    for (bool won : {false, true}) cases.push_back({z, won});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Zones, Footprints, ::testing::ValuesIn(everyZone()), [](const ::testing::TestParamInfo<Case>& i) {
  return "zone" + std::to_string(i.param.zone) + (i.param.won ? "_won" : "");
});

}  // namespace
