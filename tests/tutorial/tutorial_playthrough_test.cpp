// The whole tutorial of a new game through the real executable, from a pointer script
// (tests/fixtures/input/tutorial.json, written by tutorial.py, which follows the arrow as a
// newcomer does): the meeting point and its story, the three villagers, the guard post's pad,
// the forest spot and its story, three trees, the woodcutters' pad, two raiders after a camera
// show, three rocks, the village's second guard post, two more raiders, the fish house and the
// last meeting point; then the woodcutters set to work.  One play to the end gives the timeline
// (the progress line of every second names the step and where the hero stands); plays cut at
// the milestones show what was saved by then.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/binary_run.h"
#include "hero/cameramovement.h"
#include "hero/joystickmovement.h"
#include "support/scenario.h"
#include "tutorial/tutplayer.h"
#include "workers/woodcutter.h"

namespace {

const std::string kScript = std::string(CROWNHOLD_TEST_FIXTURES) + "/input/tutorial.json";
// After its last event (Continue on the closing card) the script rests while the woodcutters
// bring their first logs.
constexpr int kRestFrames = 40 * 60;

// The frame of the script's last event.
int lastEventFrame() {
  std::ifstream in(kScript);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int last = 0;
  for (size_t at = text.find("\"frame\": "); at != std::string::npos; at = text.find("\"frame\": ", at + 1))
    last = std::max(last, std::atoi(text.c_str() + at + 9));
  return last;
}

struct Second {
  int frame = 0;
  int wood = 0;
  float x = 0.f, z = 0.f;
  std::optional<int> tut;  // absent once the tutorial is over
};

std::vector<Second> timeline(const std::string& out) {
  std::vector<Second> seconds;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("[", 0) != 0) continue;
    Second s;
    int coin = 0, stone = 0;
    auto at = line.find("frame ");
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at, "frame %d, coin %d wood %d stone %d", &s.frame, &coin, &s.wood, &stone) != 4)
      continue;
    at = line.find("hero at ");
    if (at == std::string::npos || std::sscanf(line.c_str() + at, "hero at %f, %f", &s.x, &s.z) != 2) continue;
    int step = 0;
    at = line.find(" tut ");
    if (at != std::string::npos && std::sscanf(line.c_str() + at, " tut %d", &step) == 1) s.tut = step;
    seconds.push_back(s);
  }
  return seconds;
}

class TutorialPlaythrough : public ::testing::Test {
 protected:
  static std::filesystem::path base() {
    return std::filesystem::temp_directory_path() / ("crownhold-tutorial-playthrough-" + std::to_string(::getpid()));
  }
  // One play of the whole script, shared by the tests.
  static void SetUpTestSuite() {
    std::filesystem::remove_all(base());
    play_ = new BinaryRun(runGame("--headless --frames " + std::to_string(lastEventFrame() + kRestFrames) + " --input " +
                                  kScript + " --save-dir " + (base() / "whole").string()));
    seconds_ = new std::vector<Second>(timeline(play_->out));
  }
  static void TearDownTestSuite() {
    delete play_;
    delete seconds_;
    std::filesystem::remove_all(base());
  }

  // The saved progress after the first `frames` frames, from a new game.
  static std::map<std::string, int> progressAfter(int frames) {
    const std::string dir = (base() / std::to_string(frames)).string();
    BinaryRun run = runGame("--headless --quiet --frames " + std::to_string(frames) + " --input " + kScript +
                            " --save-dir " + dir);
    EXPECT_EQ(run.code, 0) << run.out;
    return shown(dir);
  }
  static std::map<std::string, int> shown(const std::string& dir) {
    int code = -1;
    auto kv = showProgress(dir, &code);
    EXPECT_EQ(code, 0) << "show-progress in " << dir;
    return kv;
  }
  // The first second at which the step is `step` or beyond (the end counts as 20).
  static const Second& firstAt(int step) {
    for (const Second& s : *seconds_)
      if (s.tut.value_or(20) >= step) return s;
    ADD_FAILURE() << "step " << step << " is never reached";
    return seconds_->back();
  }

  static BinaryRun* play_;
  static std::vector<Second>* seconds_;
};

BinaryRun* TutorialPlaythrough::play_ = nullptr;
std::vector<Second>* TutorialPlaythrough::seconds_ = nullptr;

TEST_F(TutorialPlaythrough, EveryGroupOfStepsPassesInOrderToTheEnd) {
  ASSERT_EQ(play_->code, 0) << play_->out;
  ASSERT_FALSE(seconds_->empty());
  EXPECT_EQ(seconds_->front().tut, 0);
  int last = 0;
  std::vector<int> seen;
  for (const Second& s : *seconds_) {
    const int step = s.tut.value_or(20);
    EXPECT_GE(step, last) << "frame " << s.frame << ": the step only grows in play";
    last = step;
    if (seen.empty() || seen.back() != step) seen.push_back(step);
  }
  // Each group's waiting step lasts long enough to show in a progress line: taxing the
  // villagers, felling the trees, paying the woodcutters' pad, the raiders, the rocks, the
  // second guard post, the second pair of raiders, the walk to the fish house and the last
  // meeting point.
  for (int step : {1, 6, 9, 10, 12, 15, 16, 18, 19, 20})
    EXPECT_NE(std::find(seen.begin(), seen.end(), step), seen.end()) << "step " << step;
  EXPECT_EQ(last, 20) << "the tutorial ends";
}

TEST_F(TutorialPlaythrough, AStoryCardHoldsTheHeroUntilContinue) {
  // The writer drags for 2.4 s while each card is up: the progress lines in that time find
  // the hero where it stood, then Continue lets it walk on.
  for (int step : {1, 6}) {
    auto it = std::find_if(seconds_->begin(), seconds_->end(), [&](const Second& s) { return s.tut == step; });
    ASSERT_NE(it, seconds_->end()) << "step " << step;
    ASSERT_LT(it + 2, seconds_->end());
    // The drag would carry a walking hero 3.5 units a second; at most it is nudged clear of
    // the guard post just raised.
    EXPECT_LT(std::hypot((it + 1)->x - it->x, (it + 1)->z - it->z), 1.f) << "step " << step << ": the joystick is stopped";
    bool walked = false;
    for (auto later = it + 1; later != seconds_->end() && later->tut == step; ++later)
      walked = walked || std::hypot(later->x - it->x, later->z - it->z) > 1.f;
    EXPECT_TRUE(walked) << "step " << step << ": after Continue the hero walks again";
  }
}

TEST_F(TutorialPlaythrough, TheSavedProgressAtTheMilestones) {
  // The first meeting point: the welcome story, the villagers out.
  auto met = progressAfter(firstAt(1).frame);
  EXPECT_EQ(met["storyboard"], 1);
  EXPECT_EQ(met["guard"], 0);
  // The forest spot, once the guard post's pad is paid: the forest story.
  auto forest = progressAfter(firstAt(6).frame);
  EXPECT_EQ(forest["guard"], 1);
  EXPECT_EQ(forest["storyboard"], 2);
  // Three trees felled; the woodcutters' pad paid in wood brings the raiders 2 s later.
  EXPECT_EQ(progressAfter(firstAt(10).frame)["woodhouse"], 1);
  // Raiders beaten and rocks broken: the village's second guard post, paid with their coins
  // and the stone.
  auto village = progressAfter(firstAt(16).frame);
  EXPECT_EQ(village["guard"], 2);
  EXPECT_EQ(village["fishhouse"], 0);
  // The second pair beaten: the fish house, then the last meeting point.
  EXPECT_EQ(progressAfter(firstAt(19).frame)["fishhouse"], 1);
  auto end = shown((base() / "whole").string());
  EXPECT_EQ(end["tut"], 20);
  EXPECT_EQ(end["woodworker"], 1);
  EXPECT_EQ(end["storyboard"], 3);
}

TEST_F(TutorialPlaythrough, AfterTheEndTheWoodcuttersBringLogsWhileTheHeroRests) {
  const Second& over = firstAt(20);
  int wood = over.wood;
  bool delivered = false;
  for (const Second& s : *seconds_) {
    if (s.frame <= over.frame) continue;
    EXPECT_FALSE(s.tut.has_value()) << "the driver stays off";
    if (s.wood != wood) {
      EXPECT_EQ((s.wood - wood) % 6, 0) << "frame " << s.frame << ": six logs a load";
      EXPECT_GT(s.wood, wood);
      delivered = true;
      wood = s.wood;
    }
  }
  EXPECT_TRUE(delivered) << "a woodcutter brought its logs home";
}

}  // namespace

namespace {
// The same script played in-process (the same scene, seed and frames, so the same play): what
// the saved progress cannot show is read from the scene.  The welcome card stops the joystick
// and Continue gives it back; paying the woodcutters' pad brings, 2 s later, a 3-second camera
// show of the first raider; at the end the arrow goes 1 s later, the info button shows, and
// the woodcutters are sent out 3 s later.
TEST(TutorialReplay, WhatTheSceneShowsAtTheMilestones) {
  ch::test::Scenario run(ch::test::Scenario::Options{1, "tutorial-replay", false});
  run.load("scenes/meadow.json");
  std::ifstream in(kScript);
  run.pointer(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  auto tut = [&] { return run.store().getInt("tut"); };
  auto frameOf = [&](const std::function<bool()>& done) {
    EXPECT_TRUE(run.runUntil(done, 20000));
    return run.scene().frameCount();
  };
  auto& joystick = run.component<joystickmovement>("Joystick Canvas/Base");
  auto& welcome = run.at("Main Camera/HUD/Stories/Story Welcome");

  frameOf([&] { return tut() == 1; });
  EXPECT_TRUE(welcome.activeSelf());
  EXPECT_FALSE(joystick.enabled());
  frameOf([&] { return !welcome.activeSelf(); });
  EXPECT_TRUE(joystick.enabled()) << "Continue gives the joystick back";

  auto& rig = run.component<cameramovement>("Main Camera");
  const uint64_t paid = frameOf([&] { return !run.at("Kingdom/Workers/Woodcutter Pad").activeSelf(); });
  const uint64_t shown = frameOf([&] { return rig.show; });
  EXPECT_EQ(tut(), 10);
  EXPECT_NEAR(static_cast<double>(shown - paid), 120.0, 2.0) << "2 s after the pad is paid";
  EXPECT_EQ(rig.showobj, &run.at("Kingdom/Tutorial/Raider 1"));
  const uint64_t back = frameOf([&] { return !rig.show; });
  EXPECT_NEAR(static_cast<double>(back - shown), 180.0, 2.0) << "a 3-second show";

  const uint64_t end = frameOf([&] { return tut() == 20; });
  EXPECT_EQ(run.store().getInt("woodworker"), 1);
  EXPECT_TRUE(run.at("Main Camera/HUD/Info").activeSelf());
  auto& arrow = *run.component<tutplayer>("Kingdom/Tutorial").tutarrow;
  auto& cutter = run.component<woodcutter>("Kingdom/Workers/Woodcutter 1");
  EXPECT_FALSE(cutter.gochop);
  const uint64_t gone = frameOf([&] { return !arrow.activeSelf(); });
  EXPECT_NEAR(static_cast<double>(gone - end), 60.0, 2.0) << "the arrow goes 1 s after the end";
  const uint64_t working = frameOf([&] { return cutter.gochop; });
  EXPECT_NEAR(static_cast<double>(working - end), 180.0, 2.0) << "the woodcutters set out 3 s after the end";
}
}  // namespace
