// The zone controller in the kingdom scene: every saved level restored at once, and an
// upgrade's growth, switching, shows, far clipping and analytics event.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "building/kingdom_run.h"
#include "building/unlocker.h"
#include "building/zoneupg.h"
#include "hero/cameramovement.h"
#include "platform/core/camera.h"

namespace {

std::string spawnersOn(KingdomRun& k) {
  std::string on;
  for (int i = 0; i < 8; ++i)
    if (k.at("Kingdom/Spawners/Spawner " + std::to_string(i)).activeSelf()) on += std::to_string(i);
  return on;
}

struct Restore {
  int level;
  const char* spawners;  // the spawners switched on, by index
  int target;            // the point of interest shown at once; -1 for none
};

class ZoneRestore : public ::testing::TestWithParam<Restore> {};

TEST_P(ZoneRestore, PutsTheSceneInTheSavedLevelAtOnce) {
  const Restore r = GetParam();
  KingdomRun k("zone-restore-" + std::to_string(r.level));
  k.store().setInt("zone", r.level);
  k.start();
  auto& zu = k.component<zoneupg>("Main Camera");
  auto& rig = k.component<cameramovement>("Main Camera");
  ch::SceneObject& ring = k.at("Kingdom/Zone Ring");
  EXPECT_EQ(ring.localScale(), zu.zoneradius[static_cast<size_t>(r.level)]) << "no growth on a restore";
  EXPECT_EQ(spawnersOn(k), r.spawners);
  // Pair 1 opens the second zone pad, which stays only while it is unpaid; pair 2 swaps the
  // old fence for the eastern field.
  EXPECT_EQ(k.at("Kingdom/Zone Pad 2").activeSelf(), r.level == 1);
  EXPECT_EQ(k.at("Kingdom/Eastern Field").activeSelf(), r.level >= 2);
  EXPECT_EQ(k.at("Kingdom/Old Fence").activeSelf(), r.level < 2);
  if (r.target < 0) {
    EXPECT_FALSE(rig.show) << "no show at level " << r.level;
  } else {
    EXPECT_TRUE(rig.show);
    EXPECT_EQ(rig.showobj, &k.at("Kingdom/Targets/Target " + std::to_string(r.target)));
  }
  // Level 6 hides the ring for its long show of 5 s.
  EXPECT_EQ(ring.activeSelf(), r.level != 6);
  if (r.level == 6) {
    const double t0 = k.scene().time();
    ASSERT_TRUE(k.runUntil([&] { return ring.activeSelf(); }, 400));
    EXPECT_NEAR(k.scene().time() - t0, 5.0, 1.5 / 60);
    EXPECT_FALSE(rig.show) << "the long show ends as the ring comes back";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ZoneRestore,
                         ::testing::Values(Restore{0, "", -1}, Restore{1, "", -1}, Restore{2, "0", 0}, Restore{3, "1", 1},
                                           Restore{4, "2", 2}, Restore{5, "3", 3}, Restore{6, "4", 4}, Restore{7, "5", 5},
                                           Restore{8, "6", -1}, Restore{9, "7", 6}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

TEST(ZoneUpgrade, RingGrowsAsOneVectorThenTheLevelsEffectsAndTheEvent) {
  KingdomRun k("zone-2-to-3");
  k.store().setInt("zone", 2);
  k.start();
  auto& zu = k.component<zoneupg>("Main Camera");
  auto& rig = k.component<cameramovement>("Main Camera");
  ch::Camera& cam = *k.scene().mainCamera();
  ch::SceneObject& ring = k.at("Kingdom/Zone Ring");
  k.idle(200);  // the restore's show is over
  ASSERT_EQ(spawnersOn(k), "0");

  zu.Upzone();
  EXPECT_EQ(k.store().getInt("zone", -1), 3) << "saved at the start of the upgrade";
  EXPECT_TRUE(rig.showzone);
  EXPECT_EQ(cam.farClip, zoneupg::overviewFarClip);
  {
    std::ifstream in(k.dir() / "analytics.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"progression\":\"3\""), std::string::npos) << text.str();
  }

  // The ring grows as one vector: from level 2's size to level 3's along the diagonal, at 0.5
  // scale units per second.
  const double t0 = k.scene().time();
  const ch::Vec3 from = zu.zoneradius[2], to = zu.zoneradius[3];
  ASSERT_TRUE(k.runUntil([&] { return spawnersOn(k) != "0"; }, 60 * 20));
  EXPECT_NEAR(k.scene().time() - t0, ch::distance(from, to) / 0.5, 1.5 / 60);
  EXPECT_EQ(ring.localScale(), to);
  EXPECT_EQ(spawnersOn(k), "1");
  EXPECT_TRUE(rig.show);
  EXPECT_EQ(rig.showobj, &k.at("Kingdom/Targets/Target 1"));

  // The overview ends 1 s after the ring is full; the far clipping distance comes back 5 s after.
  const double full = k.scene().time();
  ASSERT_TRUE(k.runUntil([&] { return !rig.showzone; }, 120));
  EXPECT_NEAR(k.scene().time() - full, 1.0, 1.5 / 60);
  ASSERT_TRUE(k.runUntil([&] { return cam.farClip != zoneupg::overviewFarClip; }, 400));
  EXPECT_NEAR(k.scene().time() - full, 5.0, 1.5 / 60);
  EXPECT_EQ(cam.farClip, zoneupg::normalFarClip);

  k.restart();
  EXPECT_EQ(k.at("Kingdom/Zone Ring").localScale(), to);
  EXPECT_EQ(spawnersOn(k), "1");
}

// A pad that opens where the hero stands would charge before the player could step off.
TEST(ZoneUpgrade, TheSecondZonePadOpensClearOfTheHero) {
  KingdomRun k("zone-second-pad");
  k.load();
  auto& first = k.component<unlocker>("Kingdom/Zone Pad 1");
  auto& second = k.component<unlocker>("Kingdom/Zone Pad 2");
  // Enough for both pads: only standing on the second may pay it.
  const int coins = first.neededcoin + second.neededcoin, wood = first.neededwood + second.neededwood;
  k.store().setInt("coin", coins);
  k.store().setInt("wood", wood);
  k.at("Kingdom/House Pad").setActive(false);  // it would take the coins on the way
  k.frame();
  ASSERT_TRUE(k.walkTo(2.f, -3.5f));
  ASSERT_TRUE(k.walkTo(first.object().position().x, first.object().position().z, 0.1f));
  ASSERT_TRUE(k.runUntil([&] { return k.store().getInt("zone", 0) == 1; }, 200));
  ASSERT_TRUE(k.runUntil([&] { return second.object().activeInHierarchy(); }, 600));
  k.idle(60);
  EXPECT_FALSE(second.counton);
  EXPECT_EQ(k.store().getInt("coin", -1), coins - first.fneededcoin) << "nothing is drawn until the hero walks onto it";
  EXPECT_EQ(k.store().getInt("wood", -1), wood - first.fneededwood);
}

}  // namespace
