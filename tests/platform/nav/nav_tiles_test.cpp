// Obstacles that appear in play are cut out of the tiled mesh tile by tile: only the tiles
// they touch are rebuilt, a few per frame, and the agents walking there plan again.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_settings.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/navigation.h"

using namespace ch;

namespace {

struct TiledWorld {
  Scene scene{5};
  NavSettings* settings;
  explicit TiledWorld(float groundSize = 60.f) {
    SceneObject* g = scene.createObject("Ground");
    g->addComponent<NavSurface>()->size = Vec3(groundSize, 0.f, groundSize);
    settings = scene.createObject("Settings")->addComponent<NavSettings>();
    settings->tileSize = 32;  // 9.6 units
  }
  Navigation& nav() { return scene.system<Navigation>(); }
  NavObstacle* box(const Vec3& at, const Vec3& size, float yaw = 0.f) {
    SceneObject* o = scene.createObject("Building");
    o->setPosition(at);
    o->setRotation(euler(0.f, yaw, 0.f));
    auto* ob = o->addComponent<NavObstacle>();
    ob->size = size;
    return ob;
  }
  NavAgent* agent(const Vec3& at) {
    SceneObject* o = scene.createObject("Walker");
    o->setPosition(at);
    return o->addComponent<NavAgent>();
  }
  bool blocked(const Vec3& p) { return !nav().samplePosition(p, 0.05f).has_value(); }
};

// Inside the box of half extents (hx, hz) turned by `yaw` degrees about y at the origin.
bool insideTurned(const Vec3& p, float hx, float hz, float yaw) {
  const Vec3 local = glm::inverse(euler(0.f, yaw, 0.f)) * p;
  return std::fabs(local.x) < hx && std::fabs(local.z) < hz;
}

}  // namespace

TEST(NavigationTiles, ATurnedBuildingIsCutOutAlongItsOwnSides) {
  TiledWorld w;
  w.box(Vec3(0, 1, 0), Vec3(8, 2, 2), 30.f);
  w.scene.notifySceneLoaded();
  ASSERT_TRUE(w.nav().hasMesh());
  int checked = 0;
  for (float x = -6.f; x <= 6.f; x += 0.25f)
    for (float z = -6.f; z <= 6.f; z += 0.25f) {
      const Vec3 p(x, 0, z);
      // Well inside the footprint is cut out; well outside its widened edge is walkable.
      if (insideTurned(p, 4.f, 1.f, 30.f)) {
        EXPECT_TRUE(w.blocked(p)) << x << "," << z;
        ++checked;
      } else if (!insideTurned(p, 4.f + 0.5f + 0.7f, 1.f + 0.5f + 0.7f, 30.f)) {
        EXPECT_FALSE(w.blocked(p)) << x << "," << z;
        ++checked;
      }
    }
  EXPECT_GT(checked, 1000);
}

TEST(NavigationTiles, RaisingABuildingRebuildsOnlyTheTilesItTouchesAFewPerFrame) {
  TiledWorld w;
  w.settings->tilesPerFrame = 1;
  w.scene.notifySceneLoaded();
  const int tiles = w.nav().bakeStats().tiles;
  ASSERT_GE(tiles, 36);
  // Astride four tiles near the middle of the ground (tile edges at -30 + 9.6 k).
  NavObstacle* house = w.box(Vec3(-1.2f, 1, -1.2f), Vec3(3, 2, 3));
  int frames = 0;
  while (!w.nav().upToDate() && frames < 20) {
    w.scene.step(1.0 / 60.0);
    ++frames;
  }
  EXPECT_TRUE(w.nav().upToDate());
  EXPECT_EQ(frames, 4) << "one tile a frame, four tiles";
  EXPECT_LE(w.nav().bakeStats().tileRebuilds, 5);
  EXPECT_TRUE(w.blocked(Vec3(-1.2f, 0, -1.2f)));
  EXPECT_EQ(w.nav().bakeStats().tiles, tiles);
  EXPECT_EQ(w.nav().bakeStats().obstacles, 1);

  // Hidden again: its tiles come back walkable.
  house->object().setActive(false);
  w.scene.runFrames(6);
  EXPECT_TRUE(w.nav().upToDate());
  EXPECT_FALSE(w.blocked(Vec3(-1.2f, 0, -1.2f)));
  EXPECT_EQ(w.nav().bakeStats().obstacles, 0);
}

TEST(NavigationTiles, ALongWallIsCutOutOverItsWholeLength) {
  TiledWorld w;
  w.box(Vec3(0, 1, 0), Vec3(70, 2, 1), 10.f);  // across the whole ground, seven tiles
  w.scene.notifySceneLoaded();
  for (float x = -28.f; x <= 28.f; x += 1.f) {
    const Vec3 p = euler(0.f, 10.f, 0.f) * Vec3(x, 0, 0);
    EXPECT_TRUE(w.blocked(p)) << "along the wall at " << x;
  }
  Navigation::Path p = w.nav().findPath(Vec3(0, 0, -10), Vec3(0, 0, 10));
  EXPECT_NE(p.status, Navigation::Path::Status::Complete) << "the wall cuts the ground in two";
}

TEST(NavigationTiles, WalkersReplanAroundABuildingRaisedAcrossTheirWay) {
  TiledWorld w;
  w.scene.notifySceneLoaded();
  std::vector<NavAgent*> walkers;
  for (int i = 0; i < 12; ++i) {
    const float z = -6.6f + 1.2f * static_cast<float>(i);
    NavAgent* a = w.agent(Vec3(-20.f, 0, z));
    a->setDestination(Vec3(20.f, 0, z));
    walkers.push_back(a);
  }
  w.scene.run(3.0);                                // about ten units along, heading straight for the middle
  NavAgent* onSite = w.agent(Vec3(0.f, 0, 0.3f));  // stands where the building goes up
  w.box(Vec3(0, 1, 0), Vec3(4, 2, 14));
  w.scene.step(1.0 / 60.0);
  w.scene.step(1.0 / 60.0);
  EXPECT_TRUE(w.nav().upToDate());
  const Vec3 moved = onSite->object().position();
  EXPECT_TRUE(onSite->isOnNavMesh());
  EXPECT_GT(std::fabs(moved.x), 2.f) << "put at the building's edge";
  bool entered = false;
  for (int f = 0; f < 60 * 25; ++f) {
    w.scene.step(1.0 / 60.0);
    for (auto* a : walkers) {
      Vec3 p = a->object().position();
      entered |= std::fabs(p.x) < 2.f && std::fabs(p.z) < 7.f;
    }
  }
  EXPECT_FALSE(entered);
  for (auto* a : walkers) {
    EXPECT_TRUE(a->arrived());
    EXPECT_GT(a->object().position().x, 19.f);
  }
}

// A crowd whose way a new building cuts does not plan again all in one frame: a few walkers a
// frame get their new paths, the others walk on along what is left of theirs meanwhile, and
// every one of them goes round the building to its goal.
TEST(NavigationTiles, ACrowdCutOffByABuildingPlansAgainAFewAFrame) {
  TiledWorld w;
  w.settings->replansPerFrame = 4;
  w.scene.notifySceneLoaded();
  std::vector<NavAgent*> walkers;
  for (int i = 0; i < 32; ++i) {
    const float z = -9.f + 1.2f * static_cast<float>(i / 2);
    NavAgent* a = w.agent(Vec3(i % 2 ? 20.f : -20.f, 0, z));
    a->setDestination(Vec3(i % 2 ? -20.f : 20.f, 0, z));
    walkers.push_back(a);
  }
  w.scene.run(2.0);
  w.box(Vec3(0, 1, 0), Vec3(4, 2, 22));
  int most = 0, frames = 0, last = -1;
  for (; frames < 120 && (frames < 3 || w.nav().agentsAwaitingPaths() > 0); ++frames) {
    w.scene.step(1.0 / 60.0);
    const int waiting = w.nav().agentsAwaitingPaths();
    most = std::max(most, waiting);
    if (last >= 0 && waiting < last) {
      EXPECT_LE(last - waiting, 4) << "frame " << frames;
    }
    last = waiting;
  }
  EXPECT_GT(most, 16) << "most of the crowd had its way cut";
  EXPECT_EQ(w.nav().agentsAwaitingPaths(), 0) << "after " << frames << " frames";
  bool entered = false;
  for (int f = 0; f < 60 * 25; ++f) {
    w.scene.step(1.0 / 60.0);
    for (auto* a : walkers) {
      const Vec3 p = a->object().position();
      entered |= std::fabs(p.x) < 2.f && std::fabs(p.z) < 11.f;
    }
  }
  EXPECT_FALSE(entered);
  for (size_t i = 0; i < walkers.size(); ++i) {
    EXPECT_TRUE(walkers[i]->arrived()) << i;
    EXPECT_GT(walkers[i]->object().position().x * (i % 2 ? -1.f : 1.f), 19.f) << i;
  }
}

TEST(NavigationTiles, TileSettingsOutOfRangeNameTheField) {
  struct Case {
    int tileSize, tilesPerFrame;
    const char* field;
  };
  const Case cases[] = {{8, 4, "tileSize"}, {300, 4, "tileSize"}, {50, 4, "tileSize"}, {48, 0, "tilesPerFrame"}};
  for (const auto& c : cases) {
    TiledWorld w;
    w.settings->tileSize = c.tileSize;
    w.settings->tilesPerFrame = c.tilesPerFrame;
    try {
      w.scene.notifySceneLoaded();
      ADD_FAILURE() << "accepted tileSize " << c.tileSize << ", tilesPerFrame " << c.tilesPerFrame;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("'Settings'"), std::string::npos) << e.what();
    }
  }
}
