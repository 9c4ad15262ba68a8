// The whole road, played by the real executable: from a new game the bot finishes the
// tutorial, builds every kind of building, frees the mage, brings the three outposts down with
// the catapult and reaches the last zone; and the recording of its input, replayed, ends in
// the same world.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "game/binary_run.h"

namespace {

namespace fs = std::filesystem;

// Game time the road is given: the bot reaches zone 9 well within it.
constexpr int kRoadSeconds = 6000;

struct Event {
  double t = 0;
  std::string kind, what;
  int count = 0;
};

// The few fields of a bot log line this test reads.
Event parse(const std::string& line) {
  Event e;
  auto field = [&](const std::string& name) -> std::string {
    const std::string key = "\"" + name + "\":";
    const size_t at = line.find(key);
    if (at == std::string::npos) return {};
    size_t from = at + key.size();
    if (line[from] == '"') {
      const size_t end = line.find('"', from + 1);
      return line.substr(from + 1, end - from - 1);
    }
    const size_t end = line.find_first_of(",}", from);
    return line.substr(from, end - from);
  };
  const std::string t = field("t"), count = field("count");
  e.t = t.empty() ? 0 : std::stod(t);
  e.kind = field("kind");
  e.what = field("what");
  e.count = count.empty() ? 0 : std::stoi(count);
  return e;
}

std::string hashOf(const std::string& out) {
  const size_t at = out.rfind("hash ");
  return at == std::string::npos ? std::string() : out.substr(at + 5, 16);
}

TEST(StoryKingdomRoad, TheBotPlaysFromANewGameToTheLastZoneAndTheReplayEndsTheSame) {
  const fs::path base = fs::temp_directory_path() / ("crownhold-road-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base);
  const std::string log = (base / "road.jsonl").string(), rec = (base / "road.rec").string();
  BinaryRun play = runGame("--headless --quiet --bot --bot-log " + log + " --record " + rec + " --hash --seconds " +
                           std::to_string(kRoadSeconds) + " --save-dir " + (base / "play").string());
  ASSERT_EQ(play.code, 0) << play.out;
  auto kv = showProgress((base / "play").string());
  EXPECT_EQ(kv["zone"], 9);
  EXPECT_EQ(kv["tut"], 20);
  EXPECT_EQ(kv["outpost"], 3);
  EXPECT_EQ(kv["mage"], 1);

  // From the event log: every kind of pad bought at least once (a tower or machine that fell
  // since lowers its key again, so the saved keys alone do not tell).
  std::ifstream in(log);
  std::string line;
  std::map<std::string, int> bought;
  int zone = 0;
  double last = 0, longest = 0, longestAt = 0;
  while (std::getline(in, line)) {
    const Event e = parse(line);
    if (e.kind != "purchase") continue;
    ++bought[e.what];
    if (zone <= 3 && e.t - last > longest) {
      longest = e.t - last;
      longestAt = e.t;
    }
    last = e.t;
    if (e.what == "zone") zone = e.count;
  }
  EXPECT_EQ(bought["zone"], 9);
  for (const char* key : {"throneplace", "barrack", "guard", "woodhouse", "house", "smithhouse", "fishhouse", "mine", "factory",
                          "catapult", "ballista", "mageplace", "tower1", "tower2", "tower3"})
    EXPECT_GE(bought[key], 1) << key << " never built";
  // The first zones flow: something new to buy at least every minute.
  EXPECT_LE(longest, 60.0) << "a wait of " << longest << " s for the next purchase, ended at " << longestAt << " s";
  ::testing::Test::RecordProperty("longest_wait_zones_0_to_3_s", std::to_string(static_cast<int>(longest)));
  ::testing::Test::RecordProperty("longest_wait_ended_at_s", std::to_string(static_cast<int>(longestAt)));

  BinaryRun replay = runGame("--headless --quiet --replay " + rec + " --hash --seconds " + std::to_string(kRoadSeconds) +
                             " --save-dir " + (base / "replay").string());
  ASSERT_EQ(replay.code, 0) << replay.out;
  EXPECT_FALSE(hashOf(play.out).empty()) << play.out;
  EXPECT_EQ(hashOf(replay.out), hashOf(play.out)) << "the replay ends in the same world";
  fs::remove_all(base);
}

}  // namespace
