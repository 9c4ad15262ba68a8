// The crownhold executable as a tester uses it: sub-commands, headless runs, repeatability.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/binary_run.h"

namespace fs = std::filesystem;

namespace {

using Result = BinaryRun;

Result run(const std::string& args) { return runGame(args); }

// Each test gets a scratch directory named after the process id and the test, so test processes
// running side by side never share a save. The directory itself is the save directory: save()
// hands it to the game as an option, and tests look for the game's files directly in it.
class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("crownhold-runner-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process that died before TearDown may have left a directory of this name, and its old save
    // would leak into this test.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string save() const { return "--save-dir " + dir.string(); }
  fs::path dir;
};

// Every command is a process of its own, so the values shown must have come back from disk.
TEST_F(Runner, SetAndShowProgress) {
  EXPECT_EQ(run("set coin 500 " + save()).code, 0);
  EXPECT_EQ(run("set playerdmg 1.25 " + save()).code, 0);
  Result shown = run("show-progress " + save());
  EXPECT_EQ(shown.code, 0);
  // The newline pins the end of the value: "coin 5000" would not match.
  EXPECT_NE(shown.out.find("coin 500\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("playerdmg 1.25\n"), std::string::npos) << shown.out;
}

// 1.5 is a number but not an integer, and 99999999999 is an integer but past 2147483647, the top
// of a 32-bit int; both must get the same refusal as plain text.
TEST_F(Runner, SetRefusesWhatTheGameCannotRead) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"set nokey 1", "'nokey' is not a key"},
      {"set coin 1.5", "'coin' holds an integer"},
      {"set coin 99999999999", "'coin' holds an integer"},
      {"set coin abc", "'coin' holds an integer"},
      {"set playerdmg x", "'playerdmg' holds a real"},
  };
  for (auto& c : cases) {
    Result r = run(std::string(c.args) + " " + save());
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
  }
  // Nothing was set before the refusals, so any line here would be a value that a refused command
  // wrote.
  EXPECT_EQ(run("show-progress " + save()).out, "");
}

TEST_F(Runner, NewGameKeepsTheOldSaveAside) {
  ASSERT_EQ(run("set coin 77 " + save()).code, 0);
  ASSERT_EQ(run("new-game " + save()).code, 0);
  EXPECT_EQ(run("show-progress " + save()).out, "");
  int kept = 0;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("progress.json.old-", 0) == 0) {
      std::ifstream in(e.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      // Adds 1 only when the kept copy still holds the coin key, so a file with the right name but
      // without the old progress does not count.
      kept += text.find("\"coin\"") != std::string::npos;
    }
  EXPECT_EQ(kept, 1);
}

// Two seconds at 60 frames a second make 120 frames, with progress lines at frames 60 and 120.
TEST_F(Runner, HeadlessRunPrintsProgressAndSummary) {
  Result r = run("--headless --seconds 2 " + save());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("[   1.0s] frame 60"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[   2.0s] frame 120"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("120 frames"), std::string::npos) << r.out;
}

// Both runs use one save directory, so whatever the first saves is there when the second starts;
// the hashes must agree all the same.
TEST_F(Runner, SameSeedSameWorldHash) {
  Result a = run("--headless --frames 200 --hash --quiet --seed 5 " + save());
  Result b = run("--headless --frames 200 --hash --quiet --seed 5 " + save());
  ASSERT_EQ(a.code, 0) << a.out;
  // Cuts from the last "hash " to the end, leaving other output out of the comparison. Without a
  // hash, rfind gives npos and substr throws, so two missing hashes cannot pass as equal.
  auto hashOf = [](const std::string& out) { return out.substr(out.rfind("hash ")); };
  EXPECT_EQ(hashOf(a.out), hashOf(b.out));
}

TEST_F(Runner, BadSceneAndBadOptionsSayWhy) {
  Result r = run("--headless --frames 1 --scene " + (dir / "missing.json").string() + " " + save());
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find("missing.json"), std::string::npos) << r.out;
  fs::path bad = dir / "bad.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // game opens it.
  std::ofstream(bad) << "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"NoSuchThing\" } ] } ] }";
  r = run("--headless --frames 1 --scene " + bad.string() + " " + save());
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find("NoSuchThing"), std::string::npos) << r.out;
  EXPECT_NE(run("--frames 3 --seconds 2").code, 0);
  EXPECT_NE(run("--frames -1").code, 0);
}

TEST_F(Runner, InterruptSavesBeforeLeaving) {
  // A long headless run stopped with SIGINT still writes what it has.
  ASSERT_EQ(run("set coin 31 " + save()).code, 0);
  std::string cmd = std::string(CROWNHOLD_BINARY) + " --headless --quiet " + save();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The shell's exec makes the game take over the shell's process, so pid is the game itself and
    // the signal reaches it directly.
    execl("/bin/sh", "sh", "-c", ("exec " + cmd + " >/dev/null 2>&1").c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit keeps the child from running the test program's exit
    // handlers, and 127 fails the status check below.
    _exit(127);
  }
  // Gives the game time to start and install its handler; before that, SIGINT would kill it
  // outright and WIFEXITED would be false.
  usleep(500 * 1000);
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the game should leave normally on Ctrl-C";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(run("show-progress " + save()).out.find("coin 31"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(Runner, PhysicsRunsRepeatBitForBit) {
  // Forty crates tumbling onto the ground: any order- or time-dependence shows in the hash.
  std::string scene = std::string(CROWNHOLD_TEST_FIXTURES) + "/scenes/tumbling_crates.json";
  Result a = run("--headless --frames 240 --hash --quiet --scene " + scene + " " + save());
  Result b = run("--headless --frames 240 --hash --quiet --scene " + scene + " " + save());
  // Guards the test itself: a hash that ignored the crates would pass the equality check, but
  // could not tell 239 frames from 240.
  Result shorter = run("--headless --frames 239 --hash --quiet --scene " + scene + " " + save());
  ASSERT_EQ(a.code, 0) << a.out;
  auto hashOf = [](const std::string& out) { return out.substr(out.rfind("hash ")); };
  EXPECT_EQ(hashOf(a.out), hashOf(b.out));
  EXPECT_NE(hashOf(a.out), hashOf(shorter.out)) << "the crates are still moving, so one frame less must differ";
}

}  // namespace
