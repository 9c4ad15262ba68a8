// The player's siege machines in the kingdom of the seventh zone, played with the bot: each
// machine follows from its floating Follow button, on foot and mounted; a wrecked catapult
// lies where it fell with its pad open, stays so through a restart (the other catapult
// standing), and once rebuilt at its pad shows its Follow button again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bot/goals.h"
#include "bot/player_bot.h"
#include "building/unlocker.h"
#include "enemies/machinepl.h"
#include "support/scenario.h"

namespace {

using ch::Vec3;
const std::string kCatapult = "Kingdom/Catapult", kCatapult2 = "Kingdom/Lands/Zone 3/Catapult 2";
const std::string kBallista = "Kingdom/Siege and Defence/Ballista";

// Zone 7: the factory's catapult, the third zone's second one and the ballista all built.
std::unique_ptr<ch::test::Scenario> seventhZone(const std::string& name) {
  auto k = std::make_unique<ch::test::Scenario>(ch::test::Scenario::Options{1, "siege-machines-" + name, false});
  const std::vector<std::pair<const char*, int>> values = {{"zone", 7},     {"tut", 20},     {"horse", 1},      {"factory", 1},
                                                           {"catapult", 2}, {"ballista", 1}, {"playerhp", 400}, {"coin", 900},
                                                           {"wood", 300},   {"rock", 300}};
  for (const auto& [key, value] : values) k->store().setInt(key, value);
  k->load("scenes/meadow.json");
  k->playerBot().planOwnGoals(false);
  k->frames(1);
  return k;
}

void walkTo(ch::test::Scenario& k, const Vec3& to) {
  bot::PlayerBot& b = k.playerBot();
  b.push(std::make_unique<bot::WalkTo>(to, 0.5f));
  std::string why;
  ASSERT_TRUE(k.playUntil([&] { return b.doing().empty(); }, 40.0, &why)) << why;
  k.frames(5);
}

// In front of a machine (the camera's side), inside its buttons' reach.
Vec3 before(const machinePL& m) { return m.object().position() + Vec3(0.f, 0.f, -3.5f); }

struct Case {
  const char* machine;
  bool mounted;
};

class Follow : public ::testing::TestWithParam<Case> {};

TEST_P(Follow, FromItsButtonTheMachineRollsAfterTheHero) {
  const Case c = GetParam();
  auto run = seventhZone(std::string("follow-") + (c.mounted ? "mounted" : "on-foot"));
  ch::test::Scenario& k = *run;
  if (c.mounted) {
    k.tap("Main Camera/HUD/Mount");
    ASSERT_TRUE(k.at("Hero Mounted").activeInHierarchy());
  }
  auto& m = k.component<machinePL>(c.machine);
  ASSERT_TRUE(m.object().activeInHierarchy() && !m.dead);
  walkTo(k, before(m));
  ASSERT_TRUE(m.followbtn->activeInHierarchy()) << "the Follow button floats over it near the hero";
  k.tap(m.followbtn->path());  // a finger on it, as a player taps: nothing of the HUD shields it
  EXPECT_TRUE(m.follow) << "the tap takes it along";
  // He walks off; it rolls after him, stopping to shoot whatever comes within reach while he
  // stays within its leash, and lets it be when he walks on.
  const Vec3 stood = m.object().position();
  ch::SceneObject& hero = *k.scene().findWithTagFirst("Player");
  float farthest = 0.f;
  bot::PlayerBot& b = k.playerBot();
  b.push(std::make_unique<bot::WalkTo>(stood + Vec3(9.f, 0.f, 3.f), 0.5f));
  k.playUntil(
      [&] {
        farthest = std::max(farthest, ch::distance(m.object().position(), stood));
        return false;
      },
      12.0);
  EXPECT_GT(farthest, 3.f) << "it rolled after him";
  EXPECT_LT(ch::distance(m.object().position(), hero.position()), machinePL::leash + 1.f) << "and keeps up";
  walkTo(k, m.object().position() + ch::normalized(hero.position() - m.object().position()) * 3.f);
  ASSERT_TRUE(m.unfollowbtn->activeInHierarchy()) << "Stop floats over it, fighting or not";
  k.tap(m.unfollowbtn->path());
  EXPECT_FALSE(m.follow);
}

INSTANTIATE_TEST_SUITE_P(Machines, Follow,
                         ::testing::Values(Case{"Kingdom/Catapult", false}, Case{"Kingdom/Catapult", true},
                                           Case{"Kingdom/Siege and Defence/Ballista", false},
                                           Case{"Kingdom/Siege and Defence/Ballista", true}),
                         [](const auto& info) {
                           return std::string(info.param.machine == kBallista ? "Ballista" : "Catapult") +
                                  (info.param.mounted ? "Mounted" : "OnFoot");
                         });

TEST(MachineWreck, AWreckedCatapultKeepsItsWreckAndPadThroughARestartAndRebuiltFollowsAgain) {
  auto run = seventhZone("wreck");
  ch::test::Scenario& k = *run;
  auto& m = k.component<machinePL>(kCatapult);
  ASSERT_TRUE(k.component<machinePL>(kCatapult2).object().activeInHierarchy()) << "the second catapult stands";
  walkTo(k, before(m));
  // The raiders of the seventh zone come for it: one more blow fells it.
  m.hp = 1.f;
  ASSERT_TRUE(k.runUntil([&] { return m.dead; }, 180 * 60)) << "an enemy's blow";
  k.simulate(5.0);
  EXPECT_TRUE(m.object().activeInHierarchy()) << "the wreck lies where it fell";
  ch::SceneObject& pad = *m.unlocker;
  EXPECT_TRUE(pad.activeInHierarchy()) << "its pad is open to rebuild it";
  EXPECT_EQ(k.store().getInt("catapult", -1), 1) << "one catapult standing";
  EXPECT_FALSE(m.followbtn->activeInHierarchy());

  k.restart();
  auto& again = k.component<machinePL>(kCatapult);
  auto& second = k.component<machinePL>(kCatapult2);
  EXPECT_TRUE(again.object().activeInHierarchy());
  EXPECT_TRUE(again.dead) << "still a wreck after the restart";
  EXPECT_TRUE(again.unlocker->activeInHierarchy()) << "with its pad open";
  EXPECT_TRUE(second.object().activeInHierarchy() && !second.dead) << "the other catapult stands as it did";
  EXPECT_FALSE(k.at("Kingdom/Lands/Zone 3/Catapult Pad").activeInHierarchy()) << "and its pad stays finished";
  EXPECT_EQ(k.store().getInt("catapult", -1), 1);

  bot::PlayerBot& b = k.playerBot();
  b.planOwnGoals(false);
  b.push(std::make_unique<bot::PayPad>(*again.unlocker->getComponent<unlocker>()));
  std::string why;
  ASSERT_TRUE(k.playUntil([&] { return !again.dead; }, 60.0, &why)) << "rebuilt at its pad; " << why;
  EXPECT_EQ(k.store().getInt("catapult", -1), 2);
  k.simulate(2.0);
  walkTo(k, before(again));
  EXPECT_TRUE(again.followbtn->activeInHierarchy()) << "rebuilt, it can be taken along again";
  k.restart();
  EXPECT_FALSE(k.component<machinePL>(kCatapult).dead) << "and stands whole after a restart";
}

}  // namespace
