// The whole tutorial of a new game, played by the bot as a newcomer plays it: it follows the
// arrow, closes each story card, taxes the three villagers, pays the guard post's pad, fells
// the three trees, pays the woodcutters' pad, fights the two raiders shown after it, breaks
// the three rocks, pays the village's second guard post, fights two more raiders, pays the
// fish house and walks to the last meeting point; then the woodcutters set to work.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "bot/goals.h"
#include "bot/player_bot.h"
#include "hero/cameramovement.h"
#include "hero/joystickmovement.h"
#include "support/scenario.h"
#include "tutorial/tutplayer.h"
#include "workers/woodcutter.h"

namespace {

// What the scene shows at the milestones: the welcome card stops the joystick and its Close
// gives it back; paying the woodcutters' pad brings, 2 s later, a 3-second camera show of the
// first raider; the stories are told as the steps pass; at the end the arrow goes 1 s later,
// the info button shows, the woodcutters are sent out 3 s later and bring their logs home.
TEST(StoryTutorial, WhatTheSceneShowsAtTheMilestonesAsTheBotPlaysItThrough) {
  ch::test::Scenario run(ch::test::Scenario::Options{1, "story-tutorial", false});
  run.load("scenes/meadow.json");
  bot::PlayerBot& bot = run.playerBot();
  auto tut = [&] { return run.store().getInt("tut"); };
  // Within three minutes of game time from the start, with the bot's goal in the message.
  auto frameOf = [&](const std::function<bool()>& done) {
    EXPECT_TRUE(run.runUntil(done, 180 * 60)) << "step " << tut() << ", the bot: " << bot.doing();
    return run.scene().frameCount();
  };
  auto& joystick = run.component<joystickmovement>("Joystick Canvas/Base");
  auto& welcome = run.at("Main Camera/HUD/Stories/Story Welcome");

  frameOf([&] { return tut() == 1; });
  EXPECT_TRUE(welcome.activeSelf());
  EXPECT_FALSE(joystick.enabled());
  EXPECT_EQ(run.store().getInt("storyboard"), 1) << "the welcome story";
  frameOf([&] { return !welcome.activeSelf(); });
  EXPECT_TRUE(joystick.enabled()) << "Close gives the joystick back";

  frameOf([&] { return tut() == 6; });
  EXPECT_EQ(run.store().getInt("guard"), 1) << "the guard post's pad is paid";
  EXPECT_EQ(run.store().getInt("storyboard"), 2) << "the forest story";

  auto& rig = run.component<cameramovement>("Main Camera");
  const uint64_t paid = frameOf([&] { return !run.at("Kingdom/Workers/Woodcutter Pad").activeSelf(); });
  EXPECT_EQ(run.store().getInt("woodhouse"), 1);
  const uint64_t shown = frameOf([&] { return rig.show; });
  EXPECT_EQ(tut(), 10);
  EXPECT_NEAR(static_cast<double>(shown - paid), 120.0, 2.0) << "2 s after the pad is paid";
  EXPECT_EQ(rig.showobj, &run.at("Kingdom/Tutorial/Raider 1"));
  const uint64_t back = frameOf([&] { return !rig.show; });
  EXPECT_NEAR(static_cast<double>(back - shown), 180.0, 2.0) << "a 3-second show";

  frameOf([&] { return tut() >= 16; });
  EXPECT_EQ(run.store().getInt("guard"), 2) << "the village's second guard post";
  EXPECT_EQ(run.store().getInt("fishhouse"), 0);
  frameOf([&] { return tut() >= 19; });
  EXPECT_EQ(run.store().getInt("fishhouse"), 1);

  const uint64_t end = frameOf([&] { return tut() == 20; });
  EXPECT_EQ(run.store().getInt("woodworker"), 1);
  EXPECT_EQ(run.store().getInt("storyboard"), 3);
  EXPECT_TRUE(run.at("Main Camera/HUD/Info").activeSelf());
  auto& arrow = *run.component<tutplayer>("Kingdom/Tutorial").tutarrow;
  auto& cutter = run.component<woodcutter>("Kingdom/Workers/Woodcutter 1");
  EXPECT_FALSE(cutter.gochop);
  const uint64_t gone = frameOf([&] { return !arrow.activeSelf(); });
  EXPECT_NEAR(static_cast<double>(gone - end), 60.0, 2.0) << "the arrow goes 1 s after the end";
  const uint64_t working = frameOf([&] { return cutter.gochop; });
  EXPECT_NEAR(static_cast<double>(working - end), 180.0, 2.0) << "the woodcutters set out 3 s after the end";

  // The steps went up one group after another, never back.
  int last = 0;
  for (const auto& e : bot.log().of("tutorial")) {
    EXPECT_GT(e.count, last) << "at " << e.t << " s";
    last = e.count;
  }
  EXPECT_EQ(last, 20);
}

// After the end the woodcutters bring their logs home, six a load, while the hero rests.
TEST(StoryTutorial, AfterTheEndTheWoodcuttersBringLogsSixALoad) {
  ch::test::Scenario run(ch::test::Scenario::Options{1, "story-tutorial-after", false});
  run.start("scenes/meadow.json");
  std::string why;
  ASSERT_TRUE(run.playUntil([&] { return run.store().getInt("tut") == 20; }, 180.0, &why)) << why;
  bot::PlayerBot& bot = run.playerBot();
  bot.planOwnGoals(false);  // hands off: only the woodcutters add logs now
  bot.push(std::make_unique<bot::Rest>(0.1));
  run.frames(10);
  int wood = run.store().getInt("wood");
  bool delivered = false;
  for (int s = 0; s < 40; ++s) {
    run.simulate(1.0);
    const int now = run.store().getInt("wood");
    if (now != wood) {
      EXPECT_GT(now, wood);
      EXPECT_EQ((now - wood) % 6, 0) << "six logs a load";
      delivered = true;
      wood = now;
    }
  }
  EXPECT_TRUE(delivered) << "a woodcutter brought its logs home";
}

}  // namespace
