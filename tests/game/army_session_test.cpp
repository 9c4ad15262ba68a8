// The army panel as a player uses it: taps on the HUD's buttons, found by their rectangles on
// the screen (open the panel, hire a guard, raise the guards' level, close it); the saved
// progress shows what was paid and bought, and the guard stands in the kingdom.
#include <gtest/gtest.h>

#include <string>

#include "building/kingdom_run.h"
#include "combat/armyupg.h"

namespace {

TEST(ArmySession, AGuardIsHiredAndUpgradedByTapsOnThePanel) {
  KingdomRun k("army-session");
  k.store().setInt("coin", 20);
  k.store().setInt("wood", 15);
  k.start();
  const std::string panel = "Main Camera/HUD/Army/Panel";
  EXPECT_FALSE(k.at(panel).activeInHierarchy());
  k.tap("Main Camera/HUD/Army/Open");
  ASSERT_TRUE(k.at(panel).activeInHierarchy()) << "Open shows the panel";
  k.tap(panel + "/Guard/Hire");
  k.tap(panel + "/Guard/Upgrade");
  k.tap(panel + "/Close");
  EXPECT_FALSE(k.at(panel).activeInHierarchy());
  EXPECT_EQ(k.store().getInt("coin"), 0) << "the first guard costs exactly 20";
  EXPECT_EQ(k.store().getInt("guardnum"), 1);
  EXPECT_EQ(k.store().getInt("guardlvl"), 2);
  EXPECT_EQ(k.store().getInt("wood"), 0) << "a guard upgrade takes wood";
  EXPECT_EQ(k.store().getInt("rock", 10), 10) << "and no stone";
  auto& army = k.component<ArmyUpg>("Main Camera/HUD");
  ASSERT_FALSE(army.guards.empty());
  EXPECT_TRUE(army.guards.front()->activeInHierarchy()) << "the hired guard stands at his post";
}

// With nothing in the purse the same taps buy nothing and change nothing.
TEST(ArmySession, AnEmptyPurseBuysNothing) {
  KingdomRun k("army-session-empty");
  k.store().setInt("coin", 19);
  k.store().setInt("wood", 14);
  k.start();
  const std::string panel = "Main Camera/HUD/Army/Panel";
  k.tap("Main Camera/HUD/Army/Open");
  k.tap(panel + "/Guard/Hire");
  k.tap(panel + "/Guard/Upgrade");
  EXPECT_EQ(k.store().getInt("coin"), 19);
  EXPECT_EQ(k.store().getInt("wood"), 14);
  EXPECT_EQ(k.store().getInt("guardnum"), 0);
  EXPECT_EQ(k.store().getInt("guardlvl", 1), 1);
}

}  // namespace
