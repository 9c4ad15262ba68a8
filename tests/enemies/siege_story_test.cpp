// The siege in the kingdom, played by the bot on saved values set before the first start, so
// that a test can watch every stone and every blow land.
//   the outpost: the bot presses the catapult's Follow button, leads it to the first outpost
//     and stands back while it batters the outpost down.
//   the tower: the boat's raiders hack the first tower down; the bot pays its pad again.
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

#include "bot/goals.h"
#include "bot/player_bot.h"
#include "building/unlocker.h"
#include "combat/combattags.h"
#include "enemies/enemy.h"
#include "enemies/machinepl.h"
#include "enemies/outpost.h"
#include "enemies/tower.h"
#include "platform/anim/animator.h"
#include "platform/fx/particle_effect.h"
#include "support/scenario.h"

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// A scenario on saved values set before the first start, the bot at the pointer.
std::unique_ptr<ch::test::Scenario> play(const std::string& name, const Values& start) {
  auto k = std::make_unique<ch::test::Scenario>(ch::test::Scenario::Options{1, "siege-story-" + name, false});
  for (const auto& [key, value] : start) {
    if (value.find('.') != std::string::npos) k->store().setFloat(key, std::stof(value));
    else k->store().setInt(key, std::stoi(value));
  }
  k->load("scenes/meadow.json");
  k->playerBot();
  k->frames(1);
  return k;
}

// ---------------------------------------------------------------- the catapult and the outpost

const std::string kCatapult = "Kingdom/Catapult";
std::string camp(int i) { return "Kingdom/Siege and Defence/Outposts/Outpost Camp " + std::to_string(i); }

// A hero of the seventh zone (sword and armour upgraded, the mage rescued, the horse won)
// whose factory has raised its catapult.
const Values kSiege = {{"horse", "1"}, {"factory", "1"},     {"catapult", "1"},   {"zone", "7"},
                       {"mage", "1"},  {"playerdmg", "2.0"}, {"playerhp", "200"}, {"tut", "20"}};
// Long enough to walk to the catapult, take it along and batter the outpost down.
constexpr int kSiegeFrames = 150 * 60;

// Every stone, watched, while the bot takes the catapult along (its Follow button) and leads
// it to the first outpost: the catapult locks onto the outpost's volume and keeps firing; five
// stones leave the outpost standing in its fifth stage, the sixth removes it a second later
// and counts it, and the catapult survives; after a restart the first outpost and its guards
// are gone, the others stand.
TEST(StorySiege, TheBotLeadsTheCatapultAndSixStonesRemoveTheFirstOutpostForGood) {
  auto run = play("outpost", kSiege);
  ch::test::Scenario& k = *run;
  auto& m = k.component<machinePL>(kCatapult);
  auto& post = k.component<outpost>(camp(0) + "/Outpost");
  bot::PlayerBot& b = k.playerBot();
  b.planOwnGoals(false);
  b.push(std::make_unique<bot::Siege>(m, post));
  auto& second = k.component<outpost>(camp(1) + "/Outpost");
  ASSERT_TRUE(post.object().activeInHierarchy()) << "the seventh zone brings out the outposts";
  EXPECT_TRUE(post.open()) << "the first is open to the catapult";
  EXPECT_FALSE(second.open()) << "the second waits for the first to fall";

  // Each stage comes from one of the catapult's stones striking the outpost while the
  // catapult holds it as its target.
  int stones = 0, lockedFrames = 0;
  uint64_t struck = m.shootp->hitsReported();
  bool followed = false, fifthSeen = false;
  ASSERT_TRUE(k.runUntil(
      [&] {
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
      },
      kSiegeFrames))
      << "stones " << stones << "; the bot: " << b.doing();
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
  EXPECT_EQ(k.store().getInt("catapult", 0), 1) << "the catapult still stands";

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
const Values kTowerStart = {{"horse", "1"},  {"zone", "3"},   {"tower1", "1"}, {"coin", "400"},
                            {"wood", "100"}, {"rock", "100"}, {"tut", "20"}};
// Bounds: the boat's raiders bring the tower down within two minutes; the bot, once it sees
// the pad back, pays it within another minute and a half.
constexpr int kTowerDown = 120 * 60, kTowerFrames = kTowerDown + 90 * 60;

// Every blow, watched, while the bot stays home until the tower falls and then plays on its
// own: each blow costs the raider's dmg; when the health runs out the tower collapses in
// place, its key goes to 0 and its pad comes back; the bot pays it again (the cheapest pad it
// can afford), and the pad revives the tower where it stood.
TEST(StoryTower, RaidersHackTheTowerDownAndTheBotPaysItsPadToRebuildItInPlace) {
  auto run = play("tower", kTowerStart);
  ch::test::Scenario& k = *run;
  k.playerBot().push(std::make_unique<bot::WaitForKey>("tower1", 0, kTowerDown / 60.0, true));
  auto& t = k.component<tower>(kTower0);
  ch::SceneObject& pad = k.at(kTowerPad0);
  ASSERT_TRUE(t.object().activeInHierarchy()) << "the paid pad shows its tower";
  EXPECT_FALSE(pad.activeSelf());
  const ch::Vec3 at = t.object().position();
  int blows = 0;
  float hp = t.hp;
  Enemy* held = nullptr;  // the enemy the tower held (the collapse lets go of it)
  ASSERT_TRUE(k.runUntil(
      [&] {
        if (t.hp != hp) {
          Enemy* raider = t.tempEnemy ? t.tempEnemy->getComponent<Enemy>() : held;
          EXPECT_NE(raider, nullptr) << "a blow from the enemy it holds";
          if (raider) {
            // Two raiders may strike in the same frame.
            const float lost = hp - t.hp;
            EXPECT_NEAR(std::fmod(lost, raider->dmg), 0.f, 1e-4f) << "each blow costs the raider's dmg: " << lost;
          }
          hp = t.hp;
          ++blows;
        }
        held = t.tempEnemy ? t.tempEnemy->getComponent<Enemy>() : held;
        return t.dead;
      },
      kTowerDown + 1));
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
  ASSERT_TRUE(k.runUntil(
      [&] {
        for (Enemy* r : raiders)
          if (t.dead && r->object().activeInHierarchy() && !r->dead && ch::distance(r->object().position(), at) < 8.f)
            ++nearWreck;
        if (t.dead) {
          EXPECT_FALSE(t.attack) << "a wreck locks onto nothing";
          EXPECT_EQ(t.shoottime, lastShot) << "a wreck does not shoot";
        }
        return !t.dead;
      },
      kTowerFrames - kTowerDown))
      << "paying the pad revives the tower; the bot: " << k.playerBot().doing() << [&] {
           std::string all;
           for (const auto& e : k.playerBot().log().events()) all += "\n" + e.json();
           return all;
         }();
  EXPECT_GT(nearWreck, 0) << "raiders came by the wreck";
  EXPECT_EQ(k.store().getInt("tower1", 0), 1);
  EXPECT_EQ(t.hp, t.fhp);
  EXPECT_TRUE(t.object().compareTag(combattags::Guard));
  EXPECT_TRUE(ch::vecEqual(t.object().position(), at)) << "in place";
  EXPECT_FALSE(pad.activeSelf());
  EXPECT_LT(k.store().getInt("coin", 0), 400) << "the pad took its price";
}

// A pad that comes back under the hero's feet takes nothing while he stands there: the bot
// waits at home while the raiders hack the first tower down, and when one blow is left the
// hero stands on its pad beside the wreck-to-be; the pad comes back around him and keeps its
// full price until he steps off and walks on again.
TEST(StoryTower, APadThatComesBackUnderTheStandingHeroWaitsUntilHeStepsOffAndOn) {
  auto run = play("tower-under-hero", kTowerStart);
  ch::test::Scenario& k = *run;
  auto& t = k.component<tower>(kTower0);
  auto& pad = k.component<unlocker>(kTowerPad0);
  bot::PlayerBot& bot = k.playerBot();
  bot.planOwnGoals(false);
  bot.push(std::make_unique<bot::WaitForKey>("tower1", 0, kTowerDown / 60.0, true));
  ASSERT_TRUE(k.runUntil([&] { return t.hp <= 2.f || t.dead; }, kTowerDown)) << "the raiders hack at it";
  ASSERT_FALSE(t.dead);
  const ch::Vec3 spot = pad.object().position() + ch::Vec3(-1.1f, 0.f, -1.8f);  // on the pad, in front of the tower
  k.at("Hero").setPosition(spot);
  ASSERT_TRUE(k.runUntil([&] { return t.dead; }, kTowerDown)) << "the last blow";
  ASSERT_TRUE(pad.object().activeSelf()) << "its pad comes back";
  const ch::Vec3 at = k.at("Hero").position();
  ASSERT_LT(std::hypot(at.x - spot.x, at.z - spot.z), 0.6f) << "the hero stands on the pad: " << at.x << ", " << at.z;
  const int coins = k.store().getInt("coin", 0);
  k.simulate(2.0);
  EXPECT_EQ(k.store().getInt("coin", 0), coins) << "nothing is taken from the hero who stood there";
  EXPECT_EQ(pad.neededcoin, pad.fneededcoin);

  // Off the pad and on again: now it takes its price.
  bot.push(std::make_unique<bot::WalkTo>(spot + ch::Vec3(0.f, 0.f, -3.f), 0.3f, 10.0));
  bot.push(std::make_unique<bot::WalkTo>(spot, 0.3f, 10.0));
  bot.push(std::make_unique<bot::Rest>(3.0));
  EXPECT_TRUE(k.runUntil([&] { return k.store().getInt("coin", 0) < coins; }, 15 * 60)) << "the bot: " << bot.doing();
}

}  // namespace
