// The first corner of the kingdom, played headless through scripted pointer input only.
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/resources.h"
#include "economy/rock.h"
#include "economy/tree.h"
#include "game/meadow_play.h"
#include "game/store_guard.h"
#include "hero/player.h"
#include "platform/physics/capsule_collider.h"
#include "platform/ui/text_label.h"

namespace {

std::filesystem::path freshDir(const std::string& name) {
  auto d = std::filesystem::temp_directory_path() / ("crownhold-meadow-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  return d;
}

class Meadow : public ::testing::Test {
 protected:
  std::filesystem::path dir = freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  StoreGuard guard{dir};
  MeadowPlay play;

  void SetUp() override { play.load(); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  int stored(const char* key) { return guard.store().getInt(key, -999); }
  std::string label(const std::string& path) { return play.object(path).getComponent<ch::TextLabel>()->text; }
};

TEST_F(Meadow, DraggingWalksTheHeroAtTheJoystickSpeed) {
  play.wait(0.2);
  ch::Vec3 start = play.hero().position();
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
  for (int i = 0; i < 600 && t->cutnum > 0; ++i, felledBy += 1.0 / 60) play.wait(1.0 / 60);
  EXPECT_EQ(t->cutnum, 0);
  EXPECT_FALSE(oak.getComponent<ch::CapsuleCollider>()->enabled());
  play.wait(6.0);
  EXPECT_EQ(stored("wood"), 22);
  EXPECT_EQ(label("Main Camera/HUD/Wood"), "22");
  EXPECT_EQ(play.hero().getComponent<Player>()->tempTree, nullptr);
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
  // Walk south off the zone until the first point of health goes.
  int frames = 0;
  play.drag(ch::Vec3(0.f, 0.f, -1.f), 5.5);
  while (hero->hp >= 50.f && frames++ < 600) play.wait(1.0 / 60);
  ASSERT_LT(hero->hp, 50.f);
  const float first = hero->hp;
  EXPECT_EQ(first, 49.f);
  play.wait(1.01);
  EXPECT_EQ(hero->hp, first - 5.f);  // one point every 0.2 s
  play.wait(9.8 - 1.01 - 0.2);
  EXPECT_FALSE(hero->dead);
  play.wait(0.4);
  EXPECT_TRUE(hero->dead);
  EXPECT_EQ(play.hero().tag(), "Untagged");
  play.wait(2.1);
  EXPECT_FALSE(hero->dead);
  EXPECT_EQ(play.hero().tag(), "Player");
  EXPECT_TRUE(ch::vecEqual(play.hero().position(), home));
  play.wait(1.0);  // back inside the zone: no more loss
  EXPECT_EQ(hero->hp, 50.f);
}

TEST_F(Meadow, TheUpgradeStoneGivesFiftyCoinsOnceAlsoAcrossARestart) {
  play.wait(0.1);
  EXPECT_EQ(label("Main Camera/HUD/Coins"), "25");
  play.walkInto(play.object("Upgrade Stone").position(), 0.5);
  EXPECT_EQ(stored("coin"), 75);
  EXPECT_EQ(label("Main Camera/HUD/Coins"), "75");
  play.wait(3.0);
  EXPECT_FALSE(play.object("Upgrade Stone").activeSelf());

  guard.store().flush();
  guard.reopen();
  play.load();
  play.wait(0.1);
  EXPECT_EQ(label("Main Camera/HUD/Coins"), "75");
  play.walkInto(play.object("Upgrade Stone").position(), 0.5);
  EXPECT_EQ(stored("coin"), 75);
}

}  // namespace
