// Woodcutters and miners in the kingdom, end to end: the starting state comes from the saved
// progress, the hero is steered by a scripted finger.
#include <gtest/gtest.h>

#include <limits>

#include "building/kingdom_run.h"
#include "economy/rock.h"
#include "economy/tree.h"
#include "platform/anim/animator.h"
#include "platform/nav/navigation.h"
#include "workers/miner.h"
#include "workers/woodcutter.h"

namespace {

// A stockpile as saved; a new game has 10 wood and 10 stone.
int saved(KingdomRun& k, const char* key) { return k.store().getInt(key, 10); }

constexpr const char* kCutter = "Kingdom/Workers/Woodcutter 1";
constexpr int kSecond = 60;

// Runs until the woodcutter's load is delivered; returns the wood it added in that frame.
int woodOfNextDelivery(KingdomRun& k, woodcutter& w, int maxFrames) {
  int before = saved(k, "wood");
  for (int i = 0; i < maxFrames; ++i) {
    const bool full = w.handful >= 4 && w.gobarn;
    before = saved(k, "wood");
    k.frame();
    if (full && w.handful == 0) return saved(k, "wood") - before;
  }
  ADD_FAILURE() << "no delivery within " << maxFrames << " frames";
  return 0;
}

}  // namespace

TEST(Workers, AWoodcutterSitsInANewGameAndOnceStartedDeliversSixWood) {
  KingdomRun k("woodcutter-delivery");
  k.start();
  auto& w = k.component<woodcutter>(kCutter);
  const ch::Vec3 seat = w.object().position();
  k.idle(5 * kSecond);
  EXPECT_EQ(w.animator->currentState(0), "sit");
  EXPECT_EQ(w.object().position(), seat);
  EXPECT_EQ(saved(k, "wood"), 10);

  k.store().setInt("woodworker", 1);
  w.checkstatus();
  tree& first = *w.trees[0];
  EXPECT_EQ(w.tempTree, &first);
  ASSERT_TRUE(k.runUntil([&] { return w.animator->getBool("cut"); }, 10 * kSecond)) << "walks to its first tree";
  EXPECT_LE(ch::distance(w.object().position(), first.object().position()), 2.f);
  ASSERT_TRUE(k.runUntil([&] { return w.gobarn; }, 10 * kSecond));
  EXPECT_EQ(w.handful, 4);
  EXPECT_EQ(first.cutnum, 0) << "four blows fell it";
  EXPECT_TRUE(w.woodchops->activeSelf()) << "the logs are carried home";
  EXPECT_EQ(woodOfNextDelivery(k, w, 15 * kSecond), 6);
  EXPECT_EQ(saved(k, "wood"), 16);
  EXPECT_FALSE(w.woodchops->activeSelf());
  EXPECT_TRUE(w.gochop) << "heads out again at once";
}

TEST(Workers, AWoodcutterWhoseTreeTheHeroFellsGoesOnWithItsBlows) {
  KingdomRun k("woodcutter-felled");
  k.start();
  auto& w = k.component<woodcutter>(kCutter);
  tree& first = *w.trees[0];
  tree& second = *w.trees[1];
  // The hero waits beside the woodcutter's first tree, out of touch; the woodcutter starts.
  const ch::Vec3 t = first.object().position();
  ASSERT_TRUE(k.walkTo(t.x + 1.6f, t.z, 0.2f));
  k.store().setInt("woodworker", 1);
  w.checkstatus();
  // Shortly after its first blow the hero steps up and chops too: the woodcutter lands its
  // second blow (a second after the first) and the hero's hits fell the tree before its third.
  ASSERT_TRUE(k.runUntil([&] { return w.handful == 1; }, 20 * kSecond));
  k.idle(kSecond * 3 / 10);
  k.walkTo(t.x + 0.3f, t.z, 0.1f, 45);  // stopped by its trunk
  ASSERT_TRUE(k.runUntil([&] { return first.cutnum <= 0; }, 10 * kSecond));
  const int carried = w.handful;
  EXPECT_EQ(carried, 2);
  ASSERT_TRUE(k.runUntil([&] { return w.tempTree == &second; }, 3 * kSecond)) << "on to the next tree";
  EXPECT_EQ(w.handful, carried) << "with the blows it has";
  ASSERT_TRUE(k.runUntil([&] { return w.animator->getBool("cut"); }, 10 * kSecond));
  const int hitsThere = second.cutnum;
  ASSERT_TRUE(k.runUntil([&] { return w.gobarn; }, 20 * kSecond));
  EXPECT_EQ(w.handful, 4);
  EXPECT_EQ(second.cutnum, hitsThere - (4 - carried)) << "heads home after the " << 4 - carried << " blows still missing";
  EXPECT_EQ(woodOfNextDelivery(k, w, 20 * kSecond), 6);
}

TEST(Workers, WithEveryTreeDepletedAWoodcutterIdlesAndRetriesOnceTenSecondsLater) {
  KingdomRun k("woodcutter-idle");
  k.store().setInt("woodworker", 1);
  k.load();
  // Its partner, whose list shares these trees, would fell the one that grows back first.
  k.at("Kingdom/Workers/Woodcutter 2").setActive(false);
  auto& w = k.component<woodcutter>(kCutter);
  for (auto* t : w.trees) t->cutnum = 0;  // felled, growing back later than this test runs
  k.frame();
  EXPECT_EQ(w.tempTree, nullptr);
  EXPECT_TRUE(w.animator->getBool("idle"));
  EXPECT_TRUE(k.scene().hasCall(w, "choosetree"));
  const double failed = k.scene().time();
  k.idle(4 * kSecond);
  w.trees[2]->cutnum = 4;  // the last of its list grows back
  ASSERT_TRUE(k.runUntil([&] { return w.tempTree != nullptr; }, 10 * kSecond));
  EXPECT_NEAR(k.scene().time() - failed, 10.0, 0.05) << "the one retry, 10 s after the failed search";
  EXPECT_EQ(w.tempTree, w.trees[2]);
  EXPECT_FALSE(k.scene().hasCall(w, "choosetree")) << "no second retry is waiting";
  EXPECT_FALSE(w.animator->getBool("idle"));
}

TEST(Workers, AMinerWithAFullLoadWaitsAtItsUnbuiltHomeAndDeliversWhenItIsShown) {
  KingdomRun k("miner-waits");
  k.start();
  auto& m = k.component<miner>("Kingdom/Workers/Miner");
  ch::SceneObject& smithy = k.at("Kingdom/Workers/Smithy");
  ASSERT_FALSE(smithy.activeSelf());
  ASSERT_TRUE(k.runUntil([&] { return m.gobarn; }, 30 * kSecond));
  EXPECT_TRUE(m.rockmined->activeSelf());
  EXPECT_EQ(m.rocks[0]->cutnum, 0);
  k.idle(15 * kSecond);
  EXPECT_LE(ch::distance(m.object().position(), m.barn->position()), 1.f) << "waits at home";
  EXPECT_EQ(m.handful, 4);
  EXPECT_EQ(saved(k, "rock"), 10);
  EXPECT_TRUE(m.animator->getBool("idle"));

  smithy.setActive(true);  // the smithy pad is paid
  const int before = saved(k, "rock");
  k.frame();
  EXPECT_EQ(saved(k, "rock"), before + 5);
  EXPECT_EQ(m.handful, 0);
  EXPECT_FALSE(m.rockmined->activeSelf());
  EXPECT_TRUE(m.gomine);
}

TEST(Workers, ABuildingRaisedInTheKingdomIsCutOutOfTheWalkersMeshTileByTile) {
  KingdomRun k("house-on-the-mesh");
  k.store().setInt("coin", 100);
  k.start();
  ch::Navigation& nav = k.scene().system<ch::Navigation>();
  ch::SceneObject& house = k.at("Kingdom/House");
  const ch::Vec3 site = house.position();
  ASSERT_TRUE(nav.samplePosition(site, 0.1f).has_value()) << "walkable while the pad waits";
  const int tiles = nav.bakeStats().tiles;
  ASSERT_TRUE(k.walkTo(site.x, site.z));
  ASSERT_TRUE(k.runUntil([&] { return house.activeSelf(); }, 5 * kSecond));
  k.idle(3);
  EXPECT_TRUE(nav.upToDate());
  EXPECT_FALSE(nav.samplePosition(site, 0.1f).has_value()) << "the house stands there now";
  EXPECT_LE(nav.bakeStats().tileRebuilds, 4) << "of " << tiles << " tiles, only those under the house";
}

TEST(Workers, ADeliveryToAFullStockpileKeepsItFull) {
  KingdomRun k("woodcutter-full-store");
  k.store().setInt("woodworker", 1);
  k.store().setInt("wood", std::numeric_limits<int>::max() - 2);
  k.start();
  // Only this one, so that the delivery measured is its own and not its partner's.
  k.at("Kingdom/Workers/Woodcutter 2").setActive(false);
  auto& w = k.component<woodcutter>(kCutter);
  ASSERT_TRUE(k.runUntil([&] { return w.gobarn; }, 20 * kSecond));
  EXPECT_EQ(woodOfNextDelivery(k, w, 30 * kSecond), 2);
  EXPECT_EQ(saved(k, "wood"), std::numeric_limits<int>::max()) << "held at the top, not wrapped round";
}
