// A fight in the kingdom through the real executable: five minutes at zone 3 (a camp's
// waves and the boat's raiders against the hero) end in the same world on two runs, and a
// recording of a fight plays back to the same world.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/binary_run.h"

namespace {

class FightReplay : public ::testing::Test {
 protected:
  std::filesystem::path base = std::filesystem::temp_directory_path() / ("crownhold-fight-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::remove_all(base); }
  void TearDown() override { std::filesystem::remove_all(base); }
  std::string fixture(const std::string& name) { return std::string(CROWNHOLD_TEST_FIXTURES) + "/" + name; }
  std::string save(const std::string& name) {
    const std::string dir = (base / name).string();
    EXPECT_EQ(runGame("set zone 3 --save-dir " + dir).code, 0);
    return dir;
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
  const std::string script = " --input " + fixture("input/kingdom_fight.json");
  const std::string a = hash("--seconds 300" + script + " --save-dir " + save("a"));
  const std::string b = hash("--seconds 300" + script + " --save-dir " + save("b"));
  EXPECT_EQ(a, b);
}

TEST_F(FightReplay, ARecordedFightPlaysBackToTheSameWorld) {
  const std::string rec = (base / "fight.jsonl").string();
  const std::string recorded =
      hash("--seconds 90 --input " + fixture("input/kingdom_fight.json") + " --record " + rec + " --save-dir " + save("rec"));
  const std::string replayed = hash("--seconds 90 --replay " + rec + " --save-dir " + save("play"));
  EXPECT_EQ(recorded, replayed);
}

}  // namespace
