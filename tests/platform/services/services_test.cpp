#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/services/analytics.h"
#include "platform/services/scene_manager.h"
#include "platform/services/social_network.h"

using namespace ch;

namespace {

// Removes what an earlier run left, so line counts start from zero. The directory itself is not
// created here, which lets a caller choose whether it exists.
std::filesystem::path freshDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("crownhold_services_" + name);
  std::filesystem::remove_all(dir);
  return dir;
}

// A file that cannot be opened gives an empty vector, so callers assert the size before indexing.
std::vector<std::string> lines(const std::filesystem::path& f) {
  std::ifstream in(f);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(Analytics, ZoneEventIsOneJsonLineInTheSaveDirectory) {
  auto dir = freshDir("zone") / "save";  // not there yet: initialise makes it
  Analytics a;
  a.initialise(dir);
  ASSERT_TRUE(a.initialised());
  EXPECT_TRUE(a.progressionComplete(std::to_string(2)));
  auto ls = lines(dir / "analytics.jsonl");
  ASSERT_EQ(ls.size(), 1u);
  auto j = nlohmann::json::parse(ls[0]);
  EXPECT_EQ(j["event"], "progression_complete");
  EXPECT_EQ(j["progression"], "2");
  ASSERT_TRUE(j["time"].is_number());
  EXPECT_GT(j["time"].get<double>(), 1.6e9);  // seconds since 1970, after 2020

  // A second service over the same directory appends; nothing is overwritten.
  Analytics b;
  b.initialise(dir);
  b.progressionComplete("3");
  ls = lines(dir / "analytics.jsonl");
  ASSERT_EQ(ls.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(ls[1])["progression"], "3");
}

TEST(Analytics, OddNamesStayOneValidLine) {
  auto dir = freshDir("odd");
  Analytics a;
  a.initialise(dir);
  // The newline in the name has to be escaped in the file: written raw, it would split the event
  // and getline would return more than one line.
  a.progressionComplete("a \"quoted\"\nname");
  auto ls = lines(dir / "analytics.jsonl");
  ASSERT_EQ(ls.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(ls[0])["progression"], "a \"quoted\"\nname");
}

TEST(Analytics, FailuresAreLoggedNotThrown) {
  Log quiet;
  quiet.setEcho(false);
  Analytics early;
  early.setLog(&quiet);
  EXPECT_FALSE(early.progressionComplete("1"));  // before initialise
  early.initialise();                            // no save directory named
  EXPECT_FALSE(early.initialised());

  // A plain file where the save directory should be.
  auto dir = freshDir("blocked");
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "save") << "x";
  Analytics blocked;
  blocked.setLog(&quiet);
  EXPECT_NO_THROW(blocked.initialise(dir / "save"));
  EXPECT_FALSE(blocked.initialised());
  EXPECT_FALSE(blocked.progressionComplete("1"));

  // The directory made unusable after initialise: the event is dropped with a log line.
  Analytics late;
  late.setLog(&quiet);
  late.initialise(dir / "late");
  std::filesystem::create_directories(late.file());  // a directory in the file's place
  EXPECT_FALSE(late.progressionComplete("4"));
  const auto& log = quiet.history();
  auto mentions = [&](const std::string& s) {
    for (const auto& l : log)
      if (l.find(s) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(mentions("before initialise"));
  EXPECT_TRUE(mentions("no save directory"));
  EXPECT_TRUE(mentions((dir / "save").string()));
  EXPECT_TRUE(mentions("event dropped"));
}

// A FIFO in the file's place, read by someone or by no one: the event is refused at once
// (an open that waited for a reader would stall the zone upgrade that logs it).
TEST(Analytics, AFifoInTheFilesPlaceIsRefusedNotWaitedOn) {
  auto dir = freshDir("fifo");
  Runtime run;  // the service logs into its run's history
  run.log().setEcho(false);
  Analytics& a = run.service<Analytics>();
  a.initialise(dir);
  ASSERT_EQ(::mkfifo(a.file().c_str(), 0644), 0);
  for (const bool reader : {false, true}) {
    SCOPED_TRACE(reader ? "with a reader" : "with no reader");
    const int fd = reader ? ::open(a.file().c_str(), O_RDONLY | O_NONBLOCK) : -1;
    run.log().clear();
    EXPECT_FALSE(a.progressionComplete("2"));
    bool told = false;
    for (const auto& l : run.log().history())
      told |= l.find("'" + a.file().string() + "'") != std::string::npos && l.find("event dropped") != std::string::npos;
    EXPECT_TRUE(told);
    if (fd >= 0) {
      char buf[64];
      EXPECT_LE(::read(fd, buf, sizeof buf), 0) << "nothing was written into the FIFO";
      ::close(fd);
    }
  }
  EXPECT_EQ(std::filesystem::status(a.file()).type(), std::filesystem::file_type::fifo) << "left as it was";
}

TEST(SocialNetwork, InitialiseLeavesALogLine) {
  Runtime run;
  run.log().setEcho(false);
  SocialNetwork& network = run.service<SocialNetwork>();
  network.initialise();
  EXPECT_TRUE(network.initialised());
  ASSERT_FALSE(run.log().history().empty());
  EXPECT_NE(run.log().history().back().find("social network"), std::string::npos);
  // Another run's log holds none of it.
  Runtime other;
  EXPECT_TRUE(other.log().history().empty());
}

TEST(SceneManager, LoadSceneAsksTheRunnerForThatBuildIndex) {
  Scene scene;
  SceneManager::loadScene(scene, 2);
  EXPECT_EQ(scene.pendingSceneLoad(), 2);
  EXPECT_THROW(SceneManager::loadScene(scene, -1), std::out_of_range);
  // The refused index leaves the earlier request for scene 2 in place.
  EXPECT_EQ(scene.pendingSceneLoad(), 2);
}

}  // namespace
