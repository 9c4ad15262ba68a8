// A fight in the kingdom through the real executable: five minutes of the player bot at
// zone 3 (a camp's waves and the boat's raiders against the hero) end in the same world on
// two runs, and a recording of such a fight plays back to the same world.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/binary_run.h"

namespace {

class FightReplay : public ::testing::Test {
 protected:
  std::filesystem::path base = std::filesystem::temp_directory_path() / ("crownhold-fight-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::remove_all(base); }
  void TearDown() override { std::filesystem::remove_all(base); }
  std::string save(const std::string& name) {
    const std::string dir = (base / name).string();
    for (const char* kv : {"zone 3", "tut 20"}) EXPECT_EQ(runGame(std::string("set ") + kv + " --save-dir " + dir).code, 0);
    return dir;
  }
  // The lines of the bot's event log of one kind.
  int events(const std::string& log, const std::string& kind) {
    std::ifstream in(log);
    int n = 0;
    for (std::string l; std::getline(in, l);) n += l.find("\"kind\":\"" + kind + "\"") != std::string::npos;
    return n;
  }
  std::string hash(const std::string& args) {
    BinaryRun r = runGame("--headless --quiet --hash " + args);
    EXPECT_EQ(r.code, 0) << args << "\n" << r.out;
    auto at = r.out.find("hash ");
    EXPECT_NE(at, std::string::npos) << r.out;
    return at == std::string::npos ? std::string() : r.out.substr(at, r.out.find('\n', at) - at);
  }
};

TEST_F(FightReplay, FiveMinutesOfFightingEndTheSameOnTwoRuns) {
  const std::string log = (base / "a.jsonl").string();
  const std::string a = hash("--seconds 300 --bot --bot-log " + log + " --save-dir " + save("a"));
  const std::string b = hash("--seconds 300 --bot --bot-log " + (base / "b.jsonl").string() + " --save-dir " + save("b"));
  EXPECT_EQ(a, b);
  EXPECT_GE(events(log, "fall"), 3) << "raiders came and were fought";
}

TEST_F(FightReplay, ARecordedFightPlaysBackToTheSameWorld) {
  const std::string rec = (base / "fight.jsonl").string();
  const std::string log = (base / "rec.jsonl").string();
  const std::string recorded = hash("--seconds 90 --bot --bot-log " + log + " --record " + rec + " --save-dir " + save("rec"));
  const std::string replayed = hash("--seconds 90 --replay " + rec + " --save-dir " + save("play"));
  EXPECT_EQ(recorded, replayed);
  EXPECT_GE(events(log, "fight"), 1) << "the recording holds a fight";
}

}  // namespace
