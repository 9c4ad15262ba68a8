// A new game played by the bot as a newcomer plays it: it follows the tutorial's arrow, closes
// each story card, works what it is sent to and pays the pads, to the end of the tutorial; and
// then it keeps building, as a player would, from what it can see.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "bot/player_bot.h"
#include "building/unlocker.h"
#include "combat/armyupg.h"
#include "combat/guard.h"
#include "support/ledger.h"
#include "support/scenario.h"

namespace {

class StoryNewGame : public ::testing::Test {
 protected:
  ch::test::Scenario run{ch::test::Scenario::Options{1, "story-new-game", false}};
  void SetUp() override { run.start("scenes/meadow.json"); }
  int saved(const char* key) { return run.store().getInt(key); }
};

TEST_F(StoryNewGame, TheTutorialEndsWithinThreeMinutesAndEveryStepIsPassedInOrder) {
  std::string why;
  ASSERT_TRUE(run.playUntil([&] { return saved("tut") == 20; }, 180.0, &why)) << why << "; step " << saved("tut");
  const auto steps = run.playerBot().log().of("tutorial");
  int last = 0;
  for (const auto& e : steps) {
    EXPECT_GT(e.count, last) << "at " << e.t << " s: the step only grows";
    last = e.count;
  }
  // The guard post, the woodcutters' house, the village's second guard post and the fish
  // house were paid on the way; the three stories were told.
  EXPECT_EQ(saved("guard"), 2);
  EXPECT_EQ(saved("woodhouse"), 1);
  EXPECT_EQ(saved("fishhouse"), 1);
  EXPECT_EQ(saved("storyboard"), 3);
  EXPECT_TRUE(run.playerBot().failures().empty()) << run.playerBot().failures().front();
}

TEST_F(StoryNewGame, SomethingNewIsBoughtInEachOfTheFirstSevenMinutes) {
  for (int minute = 1; minute <= 7; ++minute) {
    const size_t before = run.playerBot().log().of("purchase").size();
    run.playUntil([] { return false; }, 60.0);
    EXPECT_GT(run.playerBot().log().of("purchase").size(), before) << "minute " << minute << ": " << run.playerBot().doing();
  }
  // The kingdom grew, and each zone upgrade reached the analytics file beside the saved
  // progress, once.
  EXPECT_GE(saved("zone"), 1);
  EXPECT_EQ(run.playerBot().log().of("zone").size(), static_cast<size_t>(saved("zone"))) << "one zone line per zone";
  std::ifstream in(run.dir() / "analytics.jsonl");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);)
    if (l.find("\"progression\"") != std::string::npos) lines.push_back(l);
  ASSERT_EQ(lines.size(), static_cast<size_t>(saved("zone")));
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_NE(lines[i].find("\"progression\":\"" + std::to_string(i + 1) + "\""), std::string::npos) << lines[i];
  // The hero's level grew with what was built, and nothing went below nothing.
  EXPECT_GE(saved("xplevel"), 3);
  for (const auto& e : run.playerBot().log().events()) {
    EXPECT_GE(e.coin, 0);
    EXPECT_GE(e.wood, 0);
    EXPECT_GE(e.stone, 0);
  }
}

// Every coin, log and stone the bot takes in — chopped, mined, taxed, carried home by the
// workers, rewarded — ends in the purse or in what it paid for; nothing appears or vanishes.
TEST_F(StoryNewGame, EveryCoinLogAndStoneOfSevenMinutesIsAccountedFor) {
  ch::test::Ledger ledger(run.scene());
  run.playUntil(
      [&] {
        ledger.observe();
        return false;
      },
      420.0);
  for (const std::string& f : ledger.faults()) ADD_FAILURE() << f;
  using L = ch::test::Ledger;
  for (L::Resource r : {L::coins, L::logs, L::stones}) {
    const L::Column& c = ledger.column(r);
    SCOPED_TRACE("resource " + std::to_string(r) + ": in " + std::to_string(c.in) + " (tokens " + std::to_string(c.tokens) +
                 "), pads " + std::to_string(c.pads) + ", panels " + std::to_string(c.panels) + ", purse " +
                 std::to_string(c.start) + " -> " + std::to_string(c.now));
    EXPECT_EQ(c.start + c.in - c.pads - c.panels, c.now);
    EXPECT_GT(c.tokens, 0) << "the hero picked some up himself";
    EXPECT_GT(c.pads, c.now) << "most of it was built with";
  }
  EXPECT_GT(ledger.column(L::coins).panels, 0) << "soldiers or gear were bought";
  // No pad took more than it asks.
  for (const auto& [path, paid] : ledger.paidInto()) {
    auto* pad = run.at(path).getComponent<unlocker>();
    ASSERT_NE(pad, nullptr) << path;
    EXPECT_LE(paid, 2L * (pad->fneededcoin + pad->fneededwood + pad->fneededrock)) << path << " (a wreck asks once more)";
  }
}

// The army panel and the smithy are used as a player uses them, by taps on their buttons:
// soldiers are hired once the barracks stand, and a level or a piece of gear is bought.
TEST_F(StoryNewGame, TheBotHiresSoldiersAndBuysAnUpgradeOnThePanels) {
  auto soldiers = [&] { return saved("guardnum") + saved("infantrynum") + saved("archernum") + saved("cavalrynum"); };
  auto upgrades = [&] {
    int n = 0;
    for (const char* key : {"guardlvl", "infantrylvl", "archerlvl", "cavalrylvl"}) n += saved(key) - 1;
    for (const char* key : {"swordupg", "axeupg", "armorupg", "shieldupg", "bowupg"}) n += saved(key);
    return n;
  };
  std::string why;
  ASSERT_TRUE(run.playUntil([&] { return soldiers() >= 1 && upgrades() >= 1; }, 720.0, &why))
      << why << "; soldiers " << soldiers() << ", upgrades " << upgrades();
  EXPECT_GE(saved("barrack"), 1) << "soldiers are hired once the barracks stand";
  // Each hire is a soldier standing in the kingdom, and each purchase left the purse whole.
  auto& army = run.component<ArmyUpg>("Main Camera/HUD");
  int standing = 0;
  for (const auto* list : {&army.guards, &army.infantries, &army.archers, &army.cavalries})
    for (ch::SceneObject* s : *list)
      if (s && s->activeInHierarchy()) ++standing;
  EXPECT_GE(standing, 1);
  EXPECT_LE(standing, soldiers());
  bool hired = false;
  for (const auto& e : run.playerBot().log().of("purchase")) {
    hired = hired || e.what.find("num") != std::string::npos;
    EXPECT_GE(e.coin, 0);
    EXPECT_GE(e.wood, 0);
    EXPECT_GE(e.stone, 0);
  }
  EXPECT_TRUE(hired) << "the hire is in the bot's event log";
  // Every panel it opened it closed again once done there (it may still be shopping when the
  // purchase that ends the run lands).
  run.playUntil([&] { return run.playerBot().doing().rfind("shop", 0) != 0; }, 30.0);
  EXPECT_FALSE(run.at("Main Camera/HUD/Army/Panel").activeSelf()) << run.playerBot().doing();
  EXPECT_FALSE(run.at("Main Camera/HUD/Upgrade/Upgrade Access/Upgrade Panel").activeSelf());
}

}  // namespace
