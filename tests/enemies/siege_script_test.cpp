// The siege in the kingdom played from pointer scripts (tests/fixtures/input/*.json, written by
// the writers beside them the way a player goes about it).  The real executable plays each
// script on saved values set by `crownhold set`; the same script played in a scenario on the
// same values lets a test watch every stone and every blow land.
//   siege_outpost: the hero presses the catapult's follow button, leads it south and waits
//     while it batters the first outpost down.
//   tower_rebuild: the boat's raiders hack the first tower down; the hero pays its pad again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "combat/combattags.h"
#include "enemies/enemy.h"
#include "enemies/machinepl.h"
#include "enemies/outpost.h"
#include "enemies/tower.h"
#include "game/binary_run.h"
#include "platform/anim/animator.h"
#include "platform/fx/particle_effect.h"
#include "support/scenario.h"

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

std::string script(const std::string& name) { return std::string(CROWNHOLD_TEST_FIXTURES) + "/input/" + name + ".json"; }

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The saved progress after the game has played the first `frames` frames of `name` on `start`.
std::map<std::string, int> progressAfter(const std::string& name, const Values& start, int frames) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("crownhold-siege-script-" + std::to_string(::getpid()) + "-" + name + "-" + std::to_string(frames));
  std::filesystem::remove_all(dir);
  for (const auto& [key, value] : start)
    EXPECT_EQ(runGame("--save-dir " + dir.string() + " set " + key + " " + value).code, 0) << key;
  BinaryRun play = runGame("--headless --quiet --frames " + std::to_string(frames) + " --input " + script(name) + " --save-dir " +
                           dir.string());
  EXPECT_EQ(play.code, 0) << play.out;
  BinaryRun shown = runGame("show-progress --save-dir " + dir.string());
  EXPECT_EQ(shown.code, 0) << shown.out;
  std::filesystem::remove_all(dir);
  std::map<std::string, int> kv;
  std::istringstream lines(shown.out);
  std::string key, value;
  while (lines >> key >> value) {
    try {
      kv[key] = static_cast<int>(std::stof(value));
    } catch (const std::exception&) {
    }
  }
  return kv;
}

// The same script in a scenario on the same values, with the executable's seed so that it
// plays as the game did; the script's first frame is the scene's first.
std::unique_ptr<ch::test::Scenario> watch(const std::string& name, const Values& start) {
  auto k = std::make_unique<ch::test::Scenario>(ch::test::Scenario::Options{1, "siege-script-" + name, false});
  for (const auto& [key, value] : start) {
    if (value.find('.') != std::string::npos)
      k->store().setFloat(key, std::stof(value));
    else
      k->store().setInt(key, std::stoi(value));
  }
  k->load("scenes/meadow.json");
  k->pointer(readFile(script(name)), name);
  k->frames(1);
  return k;
}

// ---------------------------------------------------------------- the catapult and the outpost

const std::string kCatapult = "Kingdom/Catapult";
std::string camp(int i) { return "Kingdom/Siege and Defence/Outposts/Outpost Camp " + std::to_string(i); }

// A hero of the seventh zone (sword and armour upgraded, the mage rescued, the horse won)
// whose factory has raised its catapult.
const Values kSiege = {{"horse", "1"}, {"factory", "1"}, {"catapult", "1"}, {"zone", "7"},
                       {"mage", "1"},  {"playerdmg", "2.0"}, {"playerhp", "200"}};
// How long the script plays: its writer waits until the outpost is counted, and 2 s more.
constexpr int kSiegeFrames = 1268;

TEST(SiegeScript, PlayedByTheGameTheCatapultBringsTheFirstOutpostDownAndSurvives) {
  EXPECT_EQ(progressAfter("siege_outpost", kSiege, 30)["outpost"], 0) << "a fresh outpost";
  auto after = progressAfter("siege_outpost", kSiege, kSiegeFrames);
  EXPECT_EQ(after["outpost"], 1) << "one outpost destroyed";
  EXPECT_EQ(after["catapult"], 1) << "the catapult still stands";
}

// Every stone, watched: the catapult locks onto the outpost's volume and keeps firing; five
// stones leave the outpost standing in its fifth stage, the sixth removes it a second later
// and counts it; after a restart the first outpost and its guards are gone, the others stand.
TEST(SiegeScript, SixStonesRemoveTheFirstOutpostAndItStaysDownWithItsGuards) {
  auto run = watch("siege_outpost", kSiege);
  ch::test::Scenario& k = *run;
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
  }, kSiegeFrames)) << "stones " << stones;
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

// ---------------------------------------------------------------- the tower and its pad

const std::string kTower0 = "Kingdom/Siege and Defence/Tower 0";
const std::string kTowerPad0 = "Kingdom/Siege and Defence/Defence Pads/Tower Pad 0";
// The third zone brings the boat, whose raiders land beside the first tower; the store holds
// enough to pay its pad again.
const Values kTowerStart = {{"horse", "1"}, {"zone", "3"}, {"tower1", "1"}, {"coin", "400"}, {"wood", "100"}, {"rock", "100"}};
// The writer's figures: the tower is down by frame 1230, rebuilt by 1653.
constexpr int kTowerDown = 1230, kTowerFrames = 1653;

TEST(SiegeScript, PlayedByTheGameTheRaidersWreckTheTowerAndItsPadRebuildsIt) {
  EXPECT_EQ(progressAfter("tower_rebuild", kTowerStart, kTowerDown)["tower1"], 0) << "the collapse sets the key to 0";
  auto after = progressAfter("tower_rebuild", kTowerStart, kTowerFrames);
  EXPECT_EQ(after["tower1"], 1) << "paid again";
  EXPECT_LT(after["coin"], 400) << "the pad took its price";
}

// Every blow, watched: each costs the raider's dmg; when the health runs out the tower
// collapses in place, its key goes to 0 and its pad comes back; paid again, the pad revives
// it where it stood.
TEST(SiegeScript, ATowerHackedDownByRaidersCollapsesReopensItsPadAndIsRebuiltInPlace) {
  auto run = watch("tower_rebuild", kTowerStart);
  ch::test::Scenario& k = *run;
  auto& t = k.component<tower>(kTower0);
  ch::SceneObject& pad = k.at(kTowerPad0);
  ASSERT_TRUE(t.object().activeInHierarchy()) << "the paid pad shows its tower";
  EXPECT_FALSE(pad.activeSelf());
  const ch::Vec3 at = t.object().position();
  int blows = 0;
  float hp = t.hp;
  Enemy* held = nullptr;  // the enemy the tower held (the collapse lets go of it)
  ASSERT_TRUE(k.runUntil([&] {
    if (t.hp != hp) {
      Enemy* raider = t.tempEnemy ? t.tempEnemy->getComponent<Enemy>() : held;
      EXPECT_NE(raider, nullptr) << "a blow from the enemy it holds";
      if (raider) {
        EXPECT_FLOAT_EQ(hp - t.hp, raider->dmg) << "each blow costs the raider's dmg";
      }
      hp = t.hp;
      ++blows;
    }
    held = t.tempEnemy ? t.tempEnemy->getComponent<Enemy>() : held;
    return t.dead;
  }, kTowerDown + 1));
  EXPECT_GT(blows, 1);
  EXPECT_LE(t.hp, 0.f);
  EXPECT_TRUE(t.object().compareTag(combattags::Untagged));
  EXPECT_TRUE(t.object().activeSelf()) << "the wreck stays";
  EXPECT_EQ(t.animator->currentState(0), "die");
  EXPECT_EQ(k.store().getInt("tower1", 1), 0);
  EXPECT_TRUE(pad.activeSelf()) << "its pad comes back";
  EXPECT_FALSE(t.attack) << "a wreck holds no target";

  // A collapsed tower neither locks nor shoots, though raiders still walk through its volume.
  const float lastShot = t.shoottime;
  std::vector<Enemy*> raiders;
  k.at("Kingdom/Boat").getComponentsInChildren<Enemy>(raiders, true);
  int nearWreck = 0;
  ASSERT_TRUE(k.runUntil([&] {
    for (Enemy* r : raiders)
      if (t.dead && r->object().activeInHierarchy() && !r->dead && ch::distance(r->object().position(), at) < 8.f) ++nearWreck;
    if (t.dead) {
      EXPECT_FALSE(t.attack) << "a wreck locks onto nothing";
      EXPECT_EQ(t.shoottime, lastShot) << "a wreck does not shoot";
    }
    return !t.dead;
  }, kTowerFrames - kTowerDown)) << "paying the pad revives the tower";
  EXPECT_GT(nearWreck, 0) << "raiders came by the wreck";
  EXPECT_EQ(k.store().getInt("tower1", 0), 1);
  EXPECT_EQ(t.hp, t.fhp);
  EXPECT_TRUE(t.object().compareTag(combattags::Guard));
  EXPECT_TRUE(ch::vecEqual(t.object().position(), at)) << "in place";
  EXPECT_FALSE(pad.activeSelf());
}

}  // namespace
