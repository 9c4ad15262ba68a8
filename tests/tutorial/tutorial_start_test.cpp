// A new game's first minute through the real executable, from a pointer script
// (tests/fixtures/input/tutorial_start.json): the hero follows the arrow to the meeting point
// and the welcome story stops the joystick, so a drag while it is up goes nowhere; Continue
// gives the joystick back and the hero walks south into the first chest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "game/binary_run.h"

namespace {

class TutorialStart : public ::testing::Test {
 protected:
  std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("crownhold-tutorial-start-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::remove_all(base); }
  void TearDown() override { std::filesystem::remove_all(base); }

  std::map<std::string, int> progressAfter(int frames) {
    const std::string dir = (base / std::to_string(frames)).string();
    BinaryRun play = runGame("--headless --quiet --frames " + std::to_string(frames) + " --input " +
                             std::string(CROWNHOLD_TEST_FIXTURES) + "/input/tutorial_start.json --save-dir " + dir);
    EXPECT_EQ(play.code, 0) << play.out;
    BinaryRun shown = runGame("show-progress --save-dir " + dir);
    EXPECT_EQ(shown.code, 0) << shown.out;
    std::map<std::string, int> kv;
    std::istringstream lines(shown.out);
    std::string key;
    int value = 0;
    while (lines >> key >> value) kv[key] = value;
    return kv;
  }
};

TEST_F(TutorialStart, TheWelcomeStoryHoldsTheHeroUntilContinue) {
  auto met = progressAfter(255);  // the drag south made while the story is up is over
  EXPECT_EQ(met["tut"], 1);
  EXPECT_EQ(met["storyboard"], 1);
  EXPECT_EQ(met["chest"], 0) << "the hero stayed at the meeting point";

  auto walked = progressAfter(600);
  EXPECT_EQ(walked["tut"], 1);
  EXPECT_EQ(walked["chest"], 1) << "after Continue the same drag walks into the chest";
  EXPECT_EQ(walked["coin"], 25 + 15) << "the chest's fifteen coins";
}

}  // namespace
