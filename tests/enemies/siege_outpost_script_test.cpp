// The catapult against the first enemy outpost, played from a pointer script
// (tests/fixtures/input/siege_outpost.json, written by siege_outpost.py the way a player goes
// about it): the hero presses the catapult's follow button, leads it south and waits while it
// batters the outpost down.  The real executable plays the script on saved values set by
// `crownhold set`; the same script played in a scenario lets the test watch every stone land.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "combat/combattags.h"
#include "enemies/machinepl.h"
#include "enemies/outpost.h"
#include "game/binary_run.h"
#include "platform/anim/animator.h"
#include "platform/fx/particle_effect.h"
#include "support/scenario.h"

namespace {

const std::string kScript = std::string(CROWNHOLD_TEST_FIXTURES) + "/input/siege_outpost.json";
const std::string kCatapult = "Kingdom/Catapult";
const std::string kOutposts = "Kingdom/Siege and Defence/Outposts";
std::string camp(int i) { return kOutposts + "/Outpost Camp " + std::to_string(i); }

// What the script starts from: a hero of the seventh zone (sword and armour upgraded, the mage
// rescued, the horse won) whose factory has raised its catapult.
const std::vector<std::pair<std::string, std::string>> kStart = {
    {"horse", "1"}, {"factory", "1"}, {"catapult", "1"}, {"zone", "7"}, {"mage", "1"}, {"playerdmg", "2.0"}, {"playerhp", "200"}};

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SiegeOutpostScript : public ::testing::Test {
 protected:
  std::filesystem::path base = std::filesystem::temp_directory_path() / ("crownhold-siege-script-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::remove_all(base); }
  void TearDown() override { std::filesystem::remove_all(base); }

  // The saved progress after the game has played the first `frames` frames of the script.
  std::map<std::string, int> progressAfter(int frames) {
    const std::string dir = (base / std::to_string(frames)).string();
    for (const auto& [key, value] : kStart) EXPECT_EQ(runGame("--save-dir " + dir + " set " + key + " " + value).code, 0) << key;
    BinaryRun play = runGame("--headless --quiet --frames " + std::to_string(frames) + " --input " + kScript + " --save-dir " + dir);
    EXPECT_EQ(play.code, 0) << play.out;
    BinaryRun shown = runGame("show-progress --save-dir " + dir);
    EXPECT_EQ(shown.code, 0) << shown.out;
    std::map<std::string, int> kv;
    std::istringstream lines(shown.out);
    std::string key, value;
    while (lines >> key >> value) {
      try {
        kv[key] = std::stoi(value);
      } catch (const std::exception&) {
      }
    }
    return kv;
  }
};

// How long the script plays: its writer waits until the outpost is counted, and 2 s more.
constexpr int kScriptFrames = 1268;

TEST_F(SiegeOutpostScript, PlayedByTheGameTheCatapultBringsTheFirstOutpostDownAndSurvives) {
  auto before = progressAfter(30);
  EXPECT_EQ(before["outpost"], 0) << "a fresh outpost";
  auto after = progressAfter(kScriptFrames);
  EXPECT_EQ(after["outpost"], 1) << "one outpost destroyed";
  EXPECT_EQ(after["catapult"], 1) << "the catapult still stands";
}

// Every stone, watched: the catapult locks onto the outpost's volume and keeps firing; five
// stones leave the outpost standing in its fifth stage, the sixth removes it a second later
// and counts it; after a restart the first outpost and its guards are gone, the others stand.
TEST(SiegeOutpostScriptWatched, SixStonesRemoveTheFirstOutpostAndItStaysDownWithItsGuards) {
  // The executable's seed, so the scenario plays as the game did.
  ch::test::Scenario k(ch::test::Scenario::Options{1, "siege-outpost-script", false});
  for (const auto& [key, value] : kStart) {
    if (value.find('.') != std::string::npos)
      k.store().setFloat(key, std::stof(value));
    else
      k.store().setInt(key, std::stoi(value));
  }
  k.load("scenes/meadow.json");
  k.pointer(readFile(kScript), kScript);
  k.frames(1);
  auto& m = k.component<machinePL>(kCatapult);
  auto& post = k.component<outpost>(camp(0) + "/Outpost");
  auto& second = k.component<outpost>(camp(1) + "/Outpost");
  ASSERT_TRUE(post.object().activeInHierarchy()) << "the seventh zone brings out the outposts";
  EXPECT_TRUE(post.open()) << "the first is open to the catapult";
  EXPECT_FALSE(second.open()) << "the second waits for the first to fall";

  // Each stage comes from one of the catapult's stones striking the outpost while the
  // catapult holds it as its target.
  int stones = 0, lockedFrames = 0;
  uint64_t struck = m.shootp->hitsReported();
  bool followed = false, fifthSeen = false;
  ASSERT_TRUE(k.runUntil([&] {
    followed = followed || m.follow;
    if (m.closecombat && m.tempEnemy == &post.object()) ++lockedFrames;
    const uint64_t now = m.shootp->hitsReported();
    if (post.outposthit != stones) {
      EXPECT_EQ(post.outposthit, stones + 1) << "one stage a stone";
      EXPECT_GT(now, struck) << "stage " << post.outposthit << " came from a catapult stone";
      EXPECT_EQ(m.tempEnemy, &post.object()) << "aimed at the outpost";
      stones = post.outposthit;
    }
    struck = now;
    if (stones == 5) {
      fifthSeen = true;
      EXPECT_EQ(post.animator->currentState(0), "outposthit5");
      EXPECT_TRUE(post.object().activeSelf()) << "five stones leave it standing";
    }
    return stones >= 6;
  }, kScriptFrames)) << "stones " << stones;
  EXPECT_TRUE(followed) << "the follow button took the catapult along";
  EXPECT_GT(lockedFrames, 60 * 10) << "it locked onto the outpost's volume and kept firing";
  EXPECT_TRUE(fifthSeen);
  EXPECT_EQ(post.animator->currentState(0), "outposthit6");
  EXPECT_TRUE(post.object().activeSelf()) << "the sixth brings it down a second later";
  EXPECT_EQ(k.store().getInt("outpost", 0), 0);
  k.frames(62);
  EXPECT_FALSE(post.object().activeSelf());
  EXPECT_EQ(k.store().getInt("outpost", 0), 1);
  k.frames(3);
  EXPECT_NE(m.tempEnemy, &post.object()) << "a removed outpost frees the catapult";
  EXPECT_TRUE(second.open()) << "now the second is open";

  k.restart();
  EXPECT_FALSE(k.at(camp(0) + "/Outpost").activeSelf()) << "outpost 0 stays down";
  EXPECT_FALSE(k.at(camp(0) + "/Guard 1").activeSelf()) << "with its guards";
  EXPECT_FALSE(k.at(camp(0) + "/Guard 2").activeSelf());
  for (int i : {1, 2}) {
    EXPECT_TRUE(k.at(camp(i) + "/Outpost").activeInHierarchy()) << i;
    EXPECT_TRUE(k.at(camp(i) + "/Guard 1").activeInHierarchy()) << i;
    EXPECT_TRUE(k.at(camp(i) + "/Guard 2").activeInHierarchy()) << i;
  }
}

}  // namespace
