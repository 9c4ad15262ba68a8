// The HUD's mount and dismount buttons, tapped through scripted pointer input on the meadow.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/meadow_play.h"
#include "hero/cameramovement.h"

namespace {

// Taps the HUD's mount and dismount buttons and checks that the hero on foot and the mounted hero
// trade places, with the camera's target and the visible button changing along with them. Progress
// is kept in memory, and ownership of the horse is stored before the scene loads because the mount
// button is shown on start.
class MountButtons : public ::testing::Test {
 protected:
  MeadowPlay play;

  void SetUp() override {
    play.store().setInt("horse", 1);  // the horse is owned: the HUD shows the mount button
    play.load();
    play.wait(0.1);
  }
  void tap(const std::string& path) { play.tap(path); }
  cameramovement& rig() { return *play.object("Main Camera").getComponent<cameramovement>(); }
};

TEST_F(MountButtons, MountAndDismountSwapTheHeroAndToggleTheButtons) {
  ch::SceneObject& mountBtn = play.object("Main Camera/HUD/Mount");
  ch::SceneObject& footBtn = play.object("Main Camera/HUD/Dismount");
  ASSERT_TRUE(mountBtn.activeInHierarchy()) << "shown on start when the horse is owned";
  ASSERT_FALSE(footBtn.activeInHierarchy());
  // Read before the tap, while the hero on foot is still the active one.
  ch::Vec3 at = play.hero().position();

  tap("Main Camera/HUD/Mount");
  ch::SceneObject& horse = play.object("Hero Mounted");
  // The camera's target must change with the swap, or it would stay on the hero who has just been
  // made inactive.
  EXPECT_EQ(rig().target, &horse);
  EXPECT_TRUE(horse.activeInHierarchy());
  EXPECT_FALSE(play.hero().activeInHierarchy());
  EXPECT_TRUE(ch::vecEqual(horse.position(), at)) << "the rider appears where the hero stood";
  EXPECT_FALSE(mountBtn.activeInHierarchy());
  EXPECT_TRUE(footBtn.activeInHierarchy());

  tap("Main Camera/HUD/Dismount");
  EXPECT_EQ(rig().target, &play.hero());
  EXPECT_TRUE(play.hero().activeInHierarchy());
  EXPECT_FALSE(horse.activeInHierarchy());
  EXPECT_TRUE(mountBtn.activeInHierarchy());
  EXPECT_FALSE(footBtn.activeInHierarchy());
}

TEST_F(MountButtons, ATapOnTheButtonDoesNotWalkTheHero) {
  ch::Vec3 at = play.hero().position();
  tap("Main Camera/HUD/Mount");
  // The mounted hero is measured because he is the active one after the tap. He appears where the
  // hero stood, so a step taken before or after the swap would show here.
  EXPECT_TRUE(ch::vecEqual(play.object("Hero Mounted").position(), at));
}

}  // namespace
