// A whole first session from a new game, played by the real executable from a pointer script
// (tests/fixtures/input/first_session.json): open both chests, touch the upgrade stone and
// close its panel, break a rock, pay the gold mine, fell three trees, pay the first zone pad
// and then the second one with the mine's coins, and step off.  The saved progress must show
// the kingdom at zone 2 with the hero at level 2, and every resource accounted for.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "building/kingdom_run.h"
#include "game/binary_run.h"
#include "game/hud_tap.h"

namespace {

class FirstSession : public ::testing::Test {
 protected:
  std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("crownhold-first-session-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::remove_all(base); }
  void TearDown() override { std::filesystem::remove_all(base); }

  // The saved progress after the first `frames` frames of the session, as key -> value.
  std::map<std::string, std::string> progressAfter(int frames) {
    const std::string dir = (base / std::to_string(frames)).string();
    BinaryRun play = runGame("--headless --quiet --frames " + std::to_string(frames) + " --input " +
                             std::string(CROWNHOLD_TEST_FIXTURES) + "/input/first_session.json --save-dir " + dir);
    EXPECT_EQ(play.code, 0) << play.out;
    EXPECT_EQ(play.out.find("failed"), std::string::npos) << play.out;
    BinaryRun shown = runGame("show-progress --save-dir " + dir);
    EXPECT_EQ(shown.code, 0) << shown.out;
    std::map<std::string, std::string> kv;
    std::istringstream lines(shown.out);
    std::string key, value;
    while (lines >> key >> value) kv[key] = value;
    return kv;
  }
  static int num(const std::map<std::string, std::string>& kv, const std::string& key) {
    auto it = kv.find(key);
    return it == kv.end() ? 0 : std::stoi(it->second);  // an unsaved key is still at its new-game 0
  }
};

// New game: 25 coins, 10 logs, 10 stones.  A felled tree gives 12 logs, a broken rock 12 stones.
constexpr int kStartWood = 10, kStartStone = 10, kPerTree = 12, kPerRock = 12;

TEST_F(FirstSession, TheMineIsPaidFromTheChestsAndTheUpgradeStone) {
  auto kv = progressAfter(1460);  // about 24 s in
  EXPECT_EQ(num(kv, "chest"), 2);
  EXPECT_EQ(num(kv, "plup"), 1);
  EXPECT_EQ(num(kv, "mine"), 1);
  // 25 + 6 + 50 + 6 coins, less the mine's 50; one rock's stone, less its 20.
  EXPECT_EQ(num(kv, "coin"), 37);
  EXPECT_EQ(num(kv, "rock"), kStartStone + kPerRock - 20);
  EXPECT_EQ(num(kv, "zone"), 0);
  EXPECT_EQ(num(kv, "currentXP"), 50);
}

TEST_F(FirstSession, TheFirstZonePadOpensTheSecond) {
  auto kv = progressAfter(5200);  // about 87 s in, on the second pad
  EXPECT_EQ(num(kv, "zone"), 1);
  EXPECT_EQ(num(kv, "currentXP"), 90);  // mine 50 + zone 40
  EXPECT_LE(num(kv, "xplevel"), 1) << "still level 1";
}

TEST_F(FirstSession, EndsAtZoneTwoAtLevelTwoWithEveryResourceAccountedFor) {
  auto kv = progressAfter(24335);  // about 6 min 45 s
  EXPECT_EQ(num(kv, "zone"), 2);
  EXPECT_EQ(num(kv, "xplevel"), 2);
  // 50 + 40 + 60 experience: 100 for level 2, 50 carried over towards the next 115.
  EXPECT_EQ(num(kv, "currentXP"), 50);
  EXPECT_EQ(num(kv, "Xprequired"), 115);
  EXPECT_EQ(num(kv, "mine"), 1);
  EXPECT_EQ(num(kv, "chest"), 2);
  // Only the mine and the zone pads were paid.
  for (const char* key : {"throneplace", "house", "barrack", "guard", "fishhouse", "factory", "catapult"})
    EXPECT_EQ(num(kv, key), 0) << key;
  // Three trees felled and the second zone pad's 20 logs paid once; one rock, the mine's 20 stones.
  EXPECT_EQ(num(kv, "wood"), kStartWood + 3 * kPerTree - 20);
  EXPECT_EQ(num(kv, "rock"), kStartStone + kPerRock - 20);
  // The mine's trickle went into the pads as it came: a few coins at most are left.
  EXPECT_GE(num(kv, "coin"), 0);
  EXPECT_LE(num(kv, "coin"), 4);
  // Each zone upgrade reached the analytics file beside the saved progress, once.
  std::ifstream in(base / "24335" / "analytics.jsonl");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"progression\":\"1\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"progression\":\"2\""), std::string::npos) << lines[1];
}

// The script's taps (the smithy that the upgrade stone opened is closed by one) are written
// in pixels of the 1280 x 720 headless screen: each must land on a HUD button wherever the
// HUD lays its buttons out.
TEST(FirstSessionScript, ItsTapsLandOnHudButtons) {
  KingdomRun k("first-session-script");
  k.start();
  const auto taps = scriptTaps(std::string(CROWNHOLD_TEST_FIXTURES) + "/input/first_session.json");
  ASSERT_FALSE(taps.empty()) << "the smithy is closed by a tap";
  for (const auto& p : taps) EXPECT_TRUE(landsOnAButton(k.scene(), p, "Main Camera/HUD")) << "(" << p.x << ", " << p.y << ")";
}

}  // namespace
