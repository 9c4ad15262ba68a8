// The first corner of the kingdom, played headless through scripted pointer input only.
#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "economy/resources.h"
#include "economy/rock.h"
#include "economy/tree.h"
#include "game/meadow_play.h"
#include "hero/player.h"
#include "platform/assets/scene_loader.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/text_label.h"

namespace {

// Steers the hero with simulated drags, then compares the live scene, the saved counts and the HUD
// texts with the numbers the rules should give. Each test has its own save directory, named after
// the running test, and loads the scene before its body runs, so progress from one test does not
// reach another. Waits and drags play frames at 60 to the second, which lets timings be checked as
// frame counts. A key missing from the store reads as -999, so it cannot pass for a real amount.
class Meadow : public ::testing::Test {
 protected:
  MeadowPlay play{std::string("meadow-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};

  void SetUp() override { play.load(); }
  int stored(const char* key) { return play.store().getInt(key, -999); }
  std::string label(const std::string& path) { return play.object(path).getComponent<ch::TextLabel>()->text; }
};

TEST_F(Meadow, DraggingWalksTheHeroAtTheJoystickSpeed) {
  play.wait(0.2);
  ch::Vec3 start = play.hero().position();
  // The finger goes from (640, 420) to (640, 330), since screen y grows downwards, and is held for
  // 60 frames. At 3.51 units a second one frame is about 0.06 units, so the 0.15 tolerance allows
  // two frames of starting or stopping lag.
  play.drag(ch::Vec3(0.f, 0.f, 1.f), 1.0);  // up the screen: away from the camera
  ch::Vec3 walked = play.hero().position() - start;
  EXPECT_NEAR(walked.z, 3.51f, 0.15f);
  EXPECT_NEAR(walked.x, 0.f, 0.05f);
  start = play.hero().position();
  play.drag(ch::Vec3(1.f, 0.f, 0.f), 1.0);  // to the right of the screen
  walked = play.hero().position() - start;
  EXPECT_NEAR(walked.x, 3.51f, 0.15f);
  EXPECT_NEAR(walked.z, 0.f, 0.05f);
  // The hero faces its way and the camera came along.
  EXPECT_GT((play.hero().rotation() * ch::vec3::forward).x, 0.9f);
  ch::Vec3 cam = play.object("Main Camera").position();
  EXPECT_NEAR(cam.x - play.hero().position().x, 0.f, 0.5f);
}

TEST_F(Meadow, ATreeFallsInFourSwingsForTwelveWoodAndGrowsBack) {
  ch::SceneObject& oak = play.object("Forest/Tree 8");
  auto* t = oak.getComponent<tree>();
  play.walkInto(oak.position(), 0.8);
  EXPECT_EQ(play.hero().getComponent<Player>()->tempTree, t);
  double felledBy = 0;
  // Steps one frame at a time so the checks below see the tree just after its last cut, before it
  // can grow back. The limit of 600 frames, 10 s, ends the loop if the tree never falls.
  for (int i = 0; i < 600 && t->cutnum > 0; ++i, felledBy += 1.0 / 60) play.wait(1.0 / 60);
  EXPECT_EQ(t->cutnum, 0);
  EXPECT_FALSE(oak.getComponent<ch::CapsuleCollider>()->enabled());
  play.wait(6.0);
  // The kingdom starts with 10 wood, so twelve more make 22. The 6 s wait lets the wood reach the
  // hero before it is counted.
  EXPECT_EQ(stored("wood"), 22);
  EXPECT_EQ(label("Main Camera/HUD/Wood"), "22");
  EXPECT_EQ(play.hero().getComponent<Player>()->tempTree, nullptr);
  // The 6 s already waited count towards rebirthtime, so only the rest is played, plus 0.2 s of
  // margin.
  play.wait(t->rebirthtime - 6.0 + 0.2);
  EXPECT_EQ(t->cutnum, 4);
  EXPECT_TRUE(oak.getComponent<ch::CapsuleCollider>()->enabled());
}

TEST_F(Meadow, ARockGivesTwelveStone) {
  ch::SceneObject& boulder = play.object("Quarry/Rock 1");
  play.walkInto(boulder.position(), 0.8);
  play.wait(10.0);
  EXPECT_EQ(boulder.getComponent<Rock>()->cutnum, 0);
  EXPECT_EQ(stored("rock"), 22);
  EXPECT_EQ(label("Main Camera/HUD/Stone"), "22");
}

TEST_F(Meadow, OutsideTheZoneTheHeroDrainsDiesAndReturns) {
  auto* hero = play.hero().getComponent<Player>();
  play.wait(0.2);
  const ch::Vec3 home = play.hero().position();
  play.drag(ch::Vec3(0.f, 0.f, -1.f), 7.5);  // south, off the zone
  const float h0 = hero->hp;
  ASSERT_LT(h0, 50.f);
  ASSERT_GT(h0, 30.f);
  EXPECT_TRUE(play.object("Main Camera/HUD/Health Bar").activeSelf());
  EXPECT_TRUE(play.object("Main Camera/HUD/Experience/Drain Warning").activeSelf()) << "the drain is explained";
  // Frame by frame: one point every 0.2 s (12 frames) until the bar reaches 0.
  std::vector<uint64_t> ticks;
  float last = hero->hp;
  for (int i = 0; i < 60 * 12 && !hero->dead; ++i) {
    play.wait(1.0 / 60);
    if (hero->hp != last) {
      EXPECT_EQ(hero->hp, last - 1.f);
      last = hero->hp;
      ticks.push_back(play.scene().frameCount());
    }
  }
  ASSERT_TRUE(hero->dead);
  EXPECT_EQ(hero->hp, 0.f);
  EXPECT_EQ(ticks.size(), static_cast<size_t>(h0));
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 12u);
  EXPECT_EQ(play.hero().tag(), "Untagged");
  EXPECT_FALSE(play.object("Main Camera/HUD/Health Bar").activeSelf());
  const uint64_t died = play.scene().frameCount();
  while (hero->dead && play.scene().frameCount() < died + 200) play.wait(1.0 / 60);
  EXPECT_EQ(play.scene().frameCount() - died, 120u);  // back 2 s later
  EXPECT_FALSE(hero->dead);
  EXPECT_EQ(play.hero().tag(), "Player");
  EXPECT_TRUE(ch::vecEqual(play.hero().position(), home));
  EXPECT_FALSE(play.object("Main Camera/HUD/Experience/Drain Warning").activeSelf());
  EXPECT_TRUE(play.object("Main Camera/HUD/Experience/Back Home").activeSelf()) << "the return is told";
  const float back = hero->hp;
  EXPECT_GE(back, 49.f);
  play.wait(1.0);  // inside the zone again: no more loss
  EXPECT_EQ(hero->hp, back);
  play.wait(2.5);
  EXPECT_FALSE(play.object("Main Camera/HUD/Experience/Back Home").activeSelf()) << "and then gets out of the way";
}

// The warning and the bars sit apart: the drain's words cover neither the experience bar nor
// the health bar.
TEST_F(Meadow, TheDrainWarningCoversNoOtherPartOfTheHud) {
  play.wait(0.2);
  play.drag(ch::Vec3(0.f, 0.f, -1.f), 7.5);
  ASSERT_TRUE(play.object("Main Camera/HUD/Experience/Drain Warning").activeSelf());
  auto rect = [&](const char* path) { return play.object(path).getComponent<ch::RectTransform>()->screenRect(); };
  const ch::ScreenRect warning = rect("Main Camera/HUD/Experience/Drain Warning");
  for (const char* other :
       {"Main Camera/HUD/Experience/XP Bar", "Main Camera/HUD/Health Bar", "Main Camera/HUD/Experience/Level"}) {
    const ch::ScreenRect o = rect(other);
    const bool apart = warning.x >= o.x + o.width || o.x >= warning.x + warning.width || warning.y >= o.y + o.height ||
                       o.y >= warning.y + warning.height;
    EXPECT_TRUE(apart) << other;
  }
  const ch::ScreenRect health = rect("Main Camera/HUD/Health Bar"), xp = rect("Main Camera/HUD/Experience/XP Bar");
  EXPECT_GE(health.y, xp.y + xp.height) << "the health bar comes below the experience bar, not over it";
}

TEST_F(Meadow, TheUpgradeStoneGivesFiftyCoinsOnceAlsoAcrossARestart) {
  play.wait(0.1);
  EXPECT_EQ(label("Main Camera/HUD/Coins"), "25");
  play.walkInto(play.object("Upgrade Stone").position(), 0.5);
  EXPECT_EQ(stored("coin"), 75);
  EXPECT_EQ(label("Main Camera/HUD/Coins"), "75");
  play.wait(3.0);
  EXPECT_FALSE(play.object("Upgrade Stone").activeSelf());

  play.restart();
  play.wait(0.1);
  EXPECT_EQ(label("Main Camera/HUD/Coins"), "75");
  // The stone is found by path even when inactive, so the hero can walk to the same spot again. A
  // second gift would make the total 125.
  play.walkInto(play.object("Upgrade Stone").position(), 0.5);
  EXPECT_EQ(stored("coin"), 75);
}

}  // namespace

// However the edge is met (a second zone volume laid over the first, the edge crossed back and
// forth, as a player chasing villagers does), the hero drains at one rate: a point every 0.2 s.
TEST_F(Meadow, OneDrainAtItsRateHoweverOftenTheEdgeIsCrossed) {
  // The kingdom's safe area is a circle round the middle; a box volume 30 deep laid over its
  // southern edge reaches 2 units further south.
  ch::SceneObject& safe = play.object("Kingdom/Zone Ring/Safe Area");
  const ch::Vec3 s = safe.lossyScale();
  const float edge = safe.position().z - safe.getComponent<ch::SphereCollider>()->radius * std::max({s.x, s.y, s.z});
  ch::SceneObject& second = ch::SceneLoader::instantiate(play.scene(), "zone_volume");
  second.setPosition(ch::Vec3(0.f, 0.f, edge - 2.f + 15.f));
  auto* hero = play.hero().getComponent<Player>();
  play.wait(0.2);
  play.drag(ch::Vec3(0.f, 0.f, -1.f), (play.hero().position().z - edge + 0.7) / 3.51);  // past the first edge
  ASSERT_LT(play.hero().position().z, edge - 0.3f);
  ASSERT_GT(play.hero().position().z, edge - 1.7f);
  EXPECT_EQ(hero->hp, 50.f) << "inside one of the volumes: safe";
  for (int i = 0; i < 4; ++i) {
    play.drag(ch::Vec3(0.f, 0.f, -1.f), 0.4);  // out over the second edge ...
    play.drag(ch::Vec3(0.f, 0.f, 1.f), 0.4);   // ... and back
  }
  play.drag(ch::Vec3(0.f, 0.f, -1.f), 1.0);
  ASSERT_LT(play.hero().position().z, edge - 2.5f);
  const float before = hero->hp;
  play.wait(2.0);
  EXPECT_NEAR(before - hero->hp, 10.f, 1.f) << "five points a second";
  for (int i = 0; i < 100 && !hero->dead; ++i) play.wait(0.2);
  ASSERT_TRUE(hero->dead);
  play.wait(2.1);
  EXPECT_FALSE(hero->dead);
  EXPECT_TRUE(play.object("Main Camera/HUD/Experience/Back Home").activeSelf()) << "the return is told";
}
