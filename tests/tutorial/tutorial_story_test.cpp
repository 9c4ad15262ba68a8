// The whole tutorial of a new game, played by the bot as a newcomer plays it: it follows the
// arrow, closes each story card, taxes the three villagers, pays the guard post's pad, fells
// the three trees, pays the woodcutters' pad, fights the two raiders shown after it, breaks
// the three rocks, pays the village's second guard post, fights two more raiders, pays the
// fish house and walks to the last meeting point; then the woodcutters set to work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bot/goals.h"
#include "bot/player_bot.h"
#include "building/unlocker.h"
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
  // The woodcutters' pad shows only once the tutorial asks for it.
  EXPECT_FALSE(run.at("Kingdom/Workers/Woodcutter Pad").activeSelf());
  const uint64_t paid = frameOf([&] { return run.store().getInt("woodhouse") == 1; });
  EXPECT_FALSE(run.at("Kingdom/Workers/Woodcutter Pad").activeSelf());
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

namespace {

// What each pad of the kingdom has taken so far, watched frame by frame.
struct PadWatch {
  unlocker* pad;
  int left;       // coins, wood and stone still to pay
  bool finished;  // its kind's count above its place
};

// The steps that send the hero to a pad, and the pad: reaching it (4) and waiting there until
// it is paid (5) both ask for the guard post's pad.
ch::SceneObject* padAskedAt(tutplayer& tut, int step) {
  if (step == 5) step = 4;
  if (step < 0 || step > tutplayer::lastStep) return nullptr;
  ch::SceneObject* t = tut.targets[static_cast<size_t>(step)];
  return t && t->getComponent<unlocker>() ? t : nullptr;
}

// A newcomer follows the arrow from a new game to the end: on the way to the meeting point,
// the villagers, the trees, the rocks and the raiders, no pad takes a coin, a log or a stone
// before the tutorial asks for it, and the pads it asks for take what they cost.
class StoryTutorialPads : public ::testing::TestWithParam<uint64_t> {};

TEST_P(StoryTutorialPads, UntilEachStepAsksForItNoPadButTheAskedOneTakesAnything) {
  ch::test::Scenario run(ch::test::Scenario::Options{GetParam(), "story-tutorial-pads", false});
  run.start("scenes/meadow.json");
  bot::PlayerBot& bot = run.playerBot();
  auto& tut = run.component<tutplayer>("Kingdom/Tutorial");
  std::vector<unlocker*> all;
  for (ch::SceneObject* root : run.scene().roots()) root->getComponentsInChildren<unlocker>(all, true);
  std::vector<PadWatch> pads;
  for (unlocker* p : all) pads.push_back({p, p->neededcoin + p->neededwood + p->neededrock, p->loadKindCount() > p->needed});
  std::vector<std::string> asked, unasked;
  auto step = [&] { return run.store().getInt("tut"); };
  int before = step();
  ASSERT_TRUE(run.runUntil(
      [&] {
        const int now = step();
        for (PadWatch& w : pads) {
          const int left = w.pad->neededcoin + w.pad->neededwood + w.pad->neededrock;
          const bool finished = w.pad->loadKindCount() > w.pad->needed;
          const bool took = (w.pad->object().activeInHierarchy() && left < w.left) || (finished && !w.finished);
          ch::SceneObject* ok = &w.pad->object();
          const bool wanted = padAskedAt(tut, before) == ok || padAskedAt(tut, now) == ok;
          if (took && !wanted && before < tutplayer::doneStep &&
              std::find(unasked.begin(), unasked.end(), ok->path()) == unasked.end()) {
            const ch::Vec3 at = run.at("Hero").position();
            ADD_FAILURE() << ok->path() << " took payment at step " << before << " (hero at " << at.x << ", " << at.z
                          << "; the bot: " << bot.doing() << ")";
            unasked.push_back(ok->path());  // once a pad is enough
          }
          if (took && wanted) asked.push_back(ok->path());
          w.left = left;
          w.finished = finished;
        }
        before = now;
        return now == tutplayer::doneStep;
      },
      180 * 60))
      << "step " << step() << ", the bot: " << bot.doing();
  for (const char* pad :
       {"Kingdom/Guard Pad", "Kingdom/Workers/Woodcutter Pad", "Kingdom/Village Pads/Guard Pad 2", "Kingdom/Fish Pad"})
    EXPECT_NE(std::find(asked.begin(), asked.end(), pad), asked.end()) << pad << " was asked for and paid";
}

// Villagers stroll, flee and fight by the random source: three newcomers, three routes.
INSTANTIATE_TEST_SUITE_P(Seeds, StoryTutorialPads, ::testing::Values(1u, 2u, 3u));

}  // namespace
