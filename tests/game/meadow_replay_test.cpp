// A recorded play of the meadow (walk to a tree, chop it down, gather the wood) replays to
// the same world and the same saved progress, through the real game executable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/binary_run.h"

namespace {

std::string run(const std::string& args) {
  BinaryRun r = runGame(args);
  EXPECT_EQ(r.code, 0) << args << "\n" << r.out;
  return r.out;
}

std::string hashLine(const std::string& out) {
  auto at = out.find("hash ");
  return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

class MeadowReplay : public ::testing::Test {
 protected:
  std::filesystem::path base = std::filesystem::temp_directory_path() / ("crownhold-replay-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::remove_all(base); }
  void TearDown() override { std::filesystem::remove_all(base); }
  std::string fixture(const std::string& name) { return std::string(CROWNHOLD_TEST_FIXTURES) + "/" + name; }
  std::string play(const std::string& source, const std::string& save) {
    return run("--scene scenes/meadow.json --headless --quiet --frames 720 --hash " + source + " --save-dir " +
               (base / save).string());
  }
};

TEST_F(MeadowReplay, TheRecordedChopReproducesTheSameStore) {
  std::string replayed = play("--replay " + fixture("replays/meadow_chop.jsonl"), "replayed");
  EXPECT_EQ(run("--save-dir " + (base / "replayed").string() + " show-progress"), "wood 22\n");

  // Played again, the same recording gives the same world, bit for bit.
  std::string again = play("--replay " + fixture("replays/meadow_chop.jsonl"), "again");
  ASSERT_FALSE(hashLine(replayed).empty()) << replayed;
  EXPECT_EQ(hashLine(replayed), hashLine(again));
}

}  // namespace
