// A whole first session from a new game, played by the real executable from a pointer script
// (tests/fixtures/input/first_session.json, written by first_session.py the way a newcomer
// plays): in the first minute the chests, the throne, the upgrade stone, a rock, the mine, the
// guard post and the fish house; then trees and rocks between the zone pads, the house, the
// barrack, the second zone pad, a cottage and a second guard post, paid as the mine's coins come
// in, the second zone's first raiders fought off on the way.  The kingdom must keep buying:
// something new in every one of the first seven minutes, and every resource accounted for.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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
constexpr int kStartCoins = 25, kStartWood = 10, kStartStone = 10, kPerTree = 12, kPerRock = 12;
static_assert(kPerTree == 4 * 3, "four swings of three logs fell a tree");
// What the first kingdom's pads ask and what its chests and the upgrade stone give.
constexpr int kChest = 15, kStone = 50;

// Everything bought so far: one per paid pad (the factory's catapult comes with it).
int purchases(const std::map<std::string, std::string>& kv) {
  int n = 0;
  for (const char* key : {"throneplace", "mine", "guard", "fishhouse", "zone", "house", "barrack", "factory", "smithhouse"}) {
    auto it = kv.find(key);
    n += it == kv.end() ? 0 : std::stoi(it->second);
  }
  return n;
}

// Purchases made by the end of each minute of the session (index 0: the start).
constexpr int kBoughtBy[] = {0, 4, 5, 6, 7, 8, 9, 10};

TEST(FirstSessionPace, SomethingNewIsBoughtInEveryMinute) {
  for (size_t m = 1; m < std::size(kBoughtBy); ++m) EXPECT_GT(kBoughtBy[m], kBoughtBy[m - 1]) << "minute " << m;
}

class FirstSessionMinute : public FirstSession, public ::testing::WithParamInterface<int> {};

TEST_P(FirstSessionMinute, HasBoughtWhatAPlayerCouldByThen) {
  const int minute = GetParam();
  auto kv = progressAfter(minute * 3600);
  EXPECT_EQ(purchases(kv), kBoughtBy[minute]) << "by minute " << minute;
}

INSTANTIATE_TEST_SUITE_P(Minutes, FirstSessionMinute, ::testing::Range(1, 8),
                         [](const auto& info) { return "minute" + std::to_string(info.param); });

TEST_F(FirstSession, TheFirstMinuteBuysFourThingsFromTheChestsAndTheStone) {
  auto kv = progressAfter(3600);
  EXPECT_EQ(num(kv, "chest"), 2);
  EXPECT_EQ(num(kv, "plup"), 1);
  for (const char* key : {"throneplace", "mine", "guard", "fishhouse"}) EXPECT_EQ(num(kv, key), 1) << key;
  EXPECT_EQ(num(kv, "zone"), 0);
  // The throne (20 coins, 10 logs), the mine (40, 10 stones), the guard post (30, 10 stones) and
  // the fish house (30, 10 logs) from the start, two chests and the stone; the rest is the mine's.
  const int mined = num(kv, "coin") - (kStartCoins + 2 * kChest + kStone - 20 - 40 - 30 - 30);
  EXPECT_GT(mined, 0);
  EXPECT_LE(mined, 60) << "at most a coin a second";
  // The western tree felled (12 logs) and 9 of the next tree's logs landed, the rest in the air.
  EXPECT_EQ(num(kv, "wood"), kStartWood + kPerTree + 9 - 10 - 10);
  EXPECT_EQ(num(kv, "rock"), kStartStone + kPerRock - 10 - 10);
  // Throne 30, mine 50, guard post 20, fish house 40: level 2 and 40 towards the next 115.
  EXPECT_EQ(num(kv, "xplevel"), 2);
  EXPECT_EQ(num(kv, "currentXP"), 40);
}

TEST_F(FirstSession, SevenMinutesInEveryResourceIsAccountedFor) {
  auto kv = progressAfter(7 * 3600);
  for (const char* key : {"throneplace", "mine", "fishhouse", "barrack"}) EXPECT_EQ(num(kv, key), 1) << key;
  EXPECT_EQ(num(kv, "guard"), 2);
  EXPECT_EQ(num(kv, "house"), 2) << "the house and the cottage";
  EXPECT_EQ(num(kv, "zone"), 2);
  EXPECT_EQ(num(kv, "chest"), 2);
  EXPECT_EQ(num(kv, "plup"), 1);
  for (const char* key : {"factory", "smithhouse"}) EXPECT_EQ(num(kv, key), 0) << key;
  // Paid: throne 20, mine 40, guard posts 30 + 40, fish house 30, zone pads 40 + 60, house 60,
  // barrack 50, cottage 80.  The rest came from the mine, a coin a second, and from the raiders
  // of the second zone, whose coins fly to the hero when they fall.
  const int spentCoins = 20 + 40 + 30 + 40 + 30 + 40 + 60 + 60 + 50 + 80;
  const int earned = num(kv, "coin") - (kStartCoins + 2 * kChest + kStone - spentCoins);
  EXPECT_GE(earned, 6 * 60) << "the mine pays a coin a second from its first half minute on";
  EXPECT_LE(earned, 7 * 60 + 60);
  // Logs: throne and fish house 10 each; second zone pad, barrack and cottage 20 each; six
  // trees felled.
  EXPECT_EQ(num(kv, "wood"), kStartWood + 6 * kPerTree - (2 * 10 + 3 * 20));
  // Stones: the mine, both guard posts and the barrack, 10 each; two rocks broken and all four
  // blows at the first one again, once it has grown back.
  EXPECT_EQ(num(kv, "rock"), kStartStone + 3 * kPerRock - 4 * 10);
  // 425 experience: levels 2 to 4 cost 100 + 115 + 132, and 78 of the next 151.
  EXPECT_EQ(num(kv, "xplevel"), 4);
  EXPECT_EQ(num(kv, "currentXP"), 78);
  EXPECT_EQ(num(kv, "Xprequired"), 151);
  // Each zone upgrade reached the analytics file beside the saved progress, once.
  std::ifstream in(base / std::to_string(7 * 3600) / "analytics.jsonl");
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
