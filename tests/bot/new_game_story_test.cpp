// A new game played by the bot as a newcomer plays it: it follows the tutorial's arrow, closes
// each story card, works what it is sent to and pays the pads, to the end of the tutorial; and
// then it keeps building, as a player would, from what it can see.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "bot/player_bot.h"
#include "support/scenario.h"

namespace {

class StoryNewGame : public ::testing::Test {
 protected:
  ch::test::Scenario run{ch::test::Scenario::Options{1, "story-new-game", false}};
  void SetUp() override { run.start("scenes/meadow.json"); }
  int saved(const char* key) { return run.store().getInt(key); }
};

TEST_F(StoryNewGame, TheTutorialEndsWithinThreeMinutesAndEveryStepIsPassedInOrder) {
  std::string why;
  ASSERT_TRUE(run.playUntil([&] { return saved("tut") == 20; }, 180.0, &why)) << why << "; step " << saved("tut");
  const auto steps = run.playerBot().log().of("tutorial");
  int last = 0;
  for (const auto& e : steps) {
    EXPECT_GT(e.count, last) << "at " << e.t << " s: the step only grows";
    last = e.count;
  }
  // The guard post, the woodcutters' house, the village's second guard post and the fish
  // house were paid on the way; the three stories were told.
  EXPECT_EQ(saved("guard"), 2);
  EXPECT_EQ(saved("woodhouse"), 1);
  EXPECT_EQ(saved("fishhouse"), 1);
  EXPECT_EQ(saved("storyboard"), 3);
  EXPECT_TRUE(run.playerBot().failures().empty()) << run.playerBot().failures().front();
}

TEST_F(StoryNewGame, SomethingNewIsBoughtInEachOfTheFirstFourMinutes) {
  for (int minute = 1; minute <= 4; ++minute) {
    const size_t before = run.playerBot().log().of("purchase").size();
    run.playUntil([] { return false; }, 60.0);
    EXPECT_GT(run.playerBot().log().of("purchase").size(), before) << "minute " << minute << ": " << run.playerBot().doing();
  }
  // The kingdom grew, and each zone upgrade reached the analytics file beside the saved
  // progress, once.
  EXPECT_GE(saved("zone"), 1);
  std::ifstream in(run.dir() / "analytics.jsonl");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);)
    if (l.find("\"progression\"") != std::string::npos) lines.push_back(l);
  ASSERT_EQ(lines.size(), static_cast<size_t>(saved("zone")));
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_NE(lines[i].find("\"progression\":\"" + std::to_string(i + 1) + "\""), std::string::npos) << lines[i];
  // The hero's level grew with what was built, and nothing went below nothing.
  EXPECT_GE(saved("xplevel"), 3);
  for (const auto& e : run.playerBot().log().events()) {
    EXPECT_GE(e.coin, 0);
    EXPECT_GE(e.wood, 0);
    EXPECT_GE(e.stone, 0);
  }
}

}  // namespace
