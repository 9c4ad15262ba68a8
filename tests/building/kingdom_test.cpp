// The first kingdom, end to end: the hero walks (scripted finger on the joystick) onto pads,
// pays, and the kingdom grows; restarts rebuild it from the saved progress alone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "building/kingdom_run.h"
#include "building/unlocker.h"
#include "building/zoneupg.h"
#include "economy/chest.h"
#include "hero/cameramovement.h"
#include "platform/core/camera.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progression/playerui.h"

namespace {

// The default of -999 keeps a key that was never written apart from a saved 0, so a check for 0
// coins also proves that the purse was saved.
int saved(KingdomRun& k, const char* key) { return k.store().getInt(key, -999); }

// Pays a price of 100 in two visits, 40 and then 60, so the second visit can finish the pad only
// if the first one was remembered.
TEST(Kingdom, PartPaymentKeepsTheRestAndAReturnCompletes) {
  KingdomRun k("part-payment");
  k.housePrice(100);  // the test's own price
  k.store().setInt("coin", 40);
  k.start();
  auto& pad = k.component<unlocker>("Kingdom/House Pad");
  ASSERT_TRUE(k.walkTo(5.f, 0.f));
  k.idle(60);
  EXPECT_EQ(saved(k, "coin"), 0);
  EXPECT_EQ(pad.neededcoin, 60);
  EXPECT_EQ(pad.cointxt->text, "60");
  EXPECT_FALSE(pad.coincounter->activeSelf()) << "the coin flight stops when the coins run out";
  EXPECT_TRUE(k.at("Kingdom/House Pad").activeSelf());

  // The way back to the origin takes the hero off the pad, which must clear `counton` while the 60
  // still owed stays as it is.
  ASSERT_TRUE(k.walkTo(0.f, 0.f));
  EXPECT_FALSE(pad.counton);
  EXPECT_EQ(pad.neededcoin, 60) << "leaving keeps what is still to pay";
  // The purse is refilled while the hero is away, so the second payment begins with the return and
  // not during the walk off the pad.
  k.store().setInt("coin", 60);
  ASSERT_TRUE(k.walkTo(5.f, 0.f));
  k.idle(70);
  EXPECT_EQ(saved(k, "coin"), 0);
  EXPECT_EQ(saved(k, "house"), 1);
  EXPECT_FALSE(k.at("Kingdom/House Pad").activeSelf());
}

// Coins paid into an unfinished pad are progress: they survive a restart under the pad's own
// keys, and the rest completes it.
TEST(Kingdom, APartPaymentSurvivesARestart) {
  KingdomRun k("part-payment-restart");
  k.housePrice(100);  // the test's own price
  k.store().setInt("coin", 40);
  k.start();
  ASSERT_TRUE(k.walkTo(5.f, 0.f));
  k.idle(60);
  ASSERT_EQ(k.component<unlocker>("Kingdom/House Pad").cointxt->text, "60");
  // The key holds what is still owed, not what was paid: 100 - 40 = 60.
  EXPECT_EQ(saved(k, "pad.houseupg.0.coin"), 60);

  k.restart();
  // The pad is looked up again because the restart loads the scene anew. `housePrice` runs on that
  // load too, so the price is 100 again before the saved 60 is applied.
  auto& pad = k.component<unlocker>("Kingdom/House Pad");
  EXPECT_EQ(pad.neededcoin, 60);
  EXPECT_EQ(pad.cointxt->text, "60") << "the label shows what is still to pay";
  EXPECT_EQ(pad.fneededcoin, 100) << "the full price stays the scene's";
  k.store().setInt("coin", 60);
  ASSERT_TRUE(k.walkTo(5.f, 0.f));
  k.idle(70);
  EXPECT_EQ(saved(k, "coin"), 0);
  EXPECT_EQ(saved(k, "house"), 1);
  EXPECT_EQ(saved(k, "pad.houseupg.0.coin"), 100) << "a finished pad keeps no part payment";
}

// Saves made before part payments were kept, and saved values the scene can no longer mean.
TEST(Kingdom, SavedPartPaymentsAreReadWithinThePrice) {
  // A saved rest counts only when it lies above 0 and within the price: 35 is kept, while 250, -5
  // and 0 all fall back to the full 100. As -1 stands for "no key" here, it can't serve as a saved
  // value in this table.
  struct Case {
    const char* name;
    int saved;  // -1: no key
    int expected;
  } cases[] = {{"none", -1, 100}, {"part", 35, 35}, {"above", 250, 100}, {"below", -5, 100}, {"paid", 0, 100}};
  for (const auto& c : cases) {
    // The case name goes into the run's name, and so into its directory, which keeps one case's
    // saved keys out of the next.
    KingdomRun k(std::string("part-saved-") + c.name);
    k.housePrice(100);  // the test's own price
    if (c.saved != -1) k.store().setInt("pad.houseupg.0.coin", c.saved);
    k.start();
    EXPECT_EQ(k.component<unlocker>("Kingdom/House Pad").neededcoin, c.expected) << c.name;
  }
}

TEST(Kingdom, HouseRisesOnTimeAndStaysAfterARestart) {
  KingdomRun k("house");
  k.housePrice(100);  // the test's own price
  k.store().setInt("coin", 100);
  k.start();
  auto& ui = k.component<playerUI>("Main Camera/HUD");
  ch::SceneObject& house = k.at("Kingdom/House");
  ch::SceneObject* raising = k.component<unlocker>("Kingdom/House Pad").building;
  ASSERT_TRUE(k.walkTo(5.f, 0.f));
  ASSERT_TRUE(k.runUntil([&] { return k.store().getInt("house", 0) == 1; }, 200));
  // Both delays below are measured from the frame in which the payment is saved, not from each
  // other: the house shows at 1.0 s and the effect ends at 1.85 s, 0.85 s later.
  const double done = k.scene().time();
  EXPECT_TRUE(raising->activeInHierarchy()) << "the raising effect shows at once";
  EXPECT_FALSE(house.activeSelf());
  EXPECT_FALSE(ui.counting());

  ASSERT_TRUE(k.runUntil([&] { return house.activeSelf(); }, 120));
  // The scene is polled once per frame, so the tolerance is a frame and a half at 60 frames a
  // second, 0.025 s.
  EXPECT_NEAR(k.scene().time() - done, 1.0, 1.5 / 60);
  EXPECT_TRUE(ui.counting()) << "the experience comes with the house";
  EXPECT_TRUE(k.at("Kingdom/Barrack Pad").activeSelf()) << "the house opens the next pad";
  ASSERT_TRUE(k.runUntil([&] { return !raising->activeSelf(); }, 120));
  EXPECT_NEAR(k.scene().time() - done, 1.85, 1.5 / 60);
  // The experience is counted up over some frames, so the saved total is read after a further 80.
  k.idle(80);
  EXPECT_EQ(saved(k, "currentXP"), 50);

  k.restart();
  EXPECT_TRUE(k.at("Kingdom/House").activeSelf());
  EXPECT_FALSE(k.at("Kingdom/House Pad").activeSelf());
  EXPECT_FALSE(k.at("Kingdom/House Pad/Raising").activeSelf()) << "no raising effect on a restart";
  EXPECT_TRUE(k.at("Kingdom/Barrack Pad").activeSelf());
  // Two seconds cover both the 1.0 s and the 1.85 s marks of a fresh raising, so experience
  // granted a second time would show in the total.
  k.idle(120);
  EXPECT_EQ(saved(k, "currentXP"), 50) << "no experience again on a restart";
  EXPECT_EQ(k.component<playerUI>("Main Camera/HUD").xpslider->object().find("XP Text")->getComponent<ch::TextLabel>()->text,
            "50/100");
}

// One payment must set two keys, `factory` and `catapult`, and bring up both objects.
TEST(Kingdom, FactoryRaisesFactoryAndCatapult) {
  KingdomRun k("factory");
  k.store().setInt("coin", 80);
  k.store().setInt("wood", 30);
  k.store().setInt("rock", 20);
  k.start();
  ASSERT_TRUE(k.walkTo(3.6f, -6.6f));
  ASSERT_TRUE(k.runUntil([&] { return k.store().getInt("factory", 0) == 1; }, 200));
  EXPECT_EQ(saved(k, "catapult"), 1);
  // 70 frames are a little over a second; the key is saved first and the buildings appear after
  // it.
  k.idle(70);
  EXPECT_TRUE(k.at("Kingdom/Factory").activeSelf());
  EXPECT_TRUE(k.at("Kingdom/Catapult").activeSelf());
}

TEST(Kingdom, ZonePadGrowsTheRingThenWakesSpawnerAndShowsTarget) {
  KingdomRun k("zone");
  k.store().setInt("zone", 1);
  k.store().setInt("coin", 80);
  k.store().setInt("wood", 20);
  // Loading without a frame lets the house pad be switched off before anything starts; the `frame`
  // call below then starts the scene.
  k.load();
  k.at("Kingdom/House Pad").setActive(false);  // it would take the coins on the way
  k.frame();
  ch::SceneObject& ring = k.at("Kingdom/Zone Ring");
  auto& rig = k.component<cameramovement>("Main Camera");
  const auto& sizes = k.component<zoneupg>("Main Camera").zoneradius;
  // `zoneradius` is indexed by the zone number, so zone 1 starts at `sizes[1]` and the upgrade
  // heads for `sizes[2]`.
  EXPECT_EQ(ring.localScale(), sizes[1]);
  ASSERT_TRUE(k.at("Kingdom/Zone Pad 2").activeSelf()) << "zone 1 opens the second zone pad";
  // `walkTo` picks its direction once and holds it, so a route with bends is walked as separate
  // straight legs.
  ASSERT_TRUE(k.walkTo(2.f, -3.5f));
  ASSERT_TRUE(k.walkTo(8.5f, -1.5f));
  const ch::Vec3 pad = k.at("Kingdom/Zone Pad 2").position();
  k.walkTo(pad.x, pad.z);  // the pad is paid on the way, and the zone's show stops the walk
  ASSERT_TRUE(k.runUntil([&] { return k.store().getInt("zone", 0) == 2; }, 200));
  EXPECT_TRUE(rig.showzone);
  // The order matters here: the zone is saved at once, but the spawner and the field stay off
  // until the ring has reached its new size.
  EXPECT_FALSE(k.at("Kingdom/Spawners/Spawner 0").activeSelf());
  const ch::Vec3 s0 = ring.localScale();
  k.idle(60);
  EXPECT_NEAR(ch::distance(ring.localScale(), s0), 0.5f, 0.01f) << "the ring grows 0.5 per second";
  EXPECT_FALSE(k.at("Kingdom/Eastern Field").activeSelf());

  const ch::Vec3 goal = sizes[2];
  // 600 frames are 10 s, enough for the ring to grow by 5 at 0.5 per second.
  ASSERT_TRUE(k.runUntil([&] { return k.at("Kingdom/Spawners/Spawner 0").activeSelf(); }, 600));
  EXPECT_TRUE(ch::vecEqual(ring.localScale(), goal));
  EXPECT_TRUE(k.at("Kingdom/Eastern Field").activeSelf());
  EXPECT_FALSE(k.at("Kingdom/Old Fence").activeSelf());
  // Switching the zones' objects on again must not bring back the paid pad under the hero,
  // asking its full price a second time.
  EXPECT_FALSE(k.at("Kingdom/Zone Pad 2").activeInHierarchy());
  EXPECT_EQ(k.store().getInt("wood", -1), 0);
  EXPECT_TRUE(rig.show);
  EXPECT_EQ(rig.showobj, &k.at("Kingdom/Targets/Target 0"));
  // The clock starts when the camera is first seen showing the target, so the 3 s leave out the
  // ring's growth.
  const double shown = k.scene().time();
  ASSERT_TRUE(k.runUntil([&] { return !rig.show; }, 400));
  EXPECT_NEAR(k.scene().time() - shown, 3.0, 1.5 / 60);
  // The wood went down to 0 in the payment; putting 20 back gives a pad that still collects
  // something to take during the next second.
  k.store().setInt("wood", 20);
  k.idle(60);
  EXPECT_EQ(k.store().getInt("wood", -1), 20) << "nothing is paid into a finished pad";

  std::ifstream in(k.dir() / "analytics.jsonl");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"progression\":\"2\""), std::string::npos) << text.str();
}

TEST(Kingdom, FirstFishComesAThirdOfAMinuteAfterTheFishHouse) {
  KingdomRun k("fish");
  k.store().setInt("coin", 40);
  k.store().setInt("wood", 10);
  k.store().setInt("tut", 20);  // the tutorial shows the fish house's pad near its end
  k.start();
  ch::SceneObject& house = k.at("Kingdom/Fish House");
  const ch::Vec3 pad = k.at("Kingdom/Fish Pad").position();
  ASSERT_TRUE(k.walkTo(pad.x, pad.z));
  ASSERT_TRUE(k.runUntil([&] { return house.activeSelf(); }, 300));
  // Timing starts when the house appears, not when its pad is paid. The limit of 60 * 40 frames is
  // 40 s, which leaves room beyond the expected 33.3 s.
  const double shown = k.scene().time();
  ASSERT_TRUE(k.runUntil([&] { return k.store().getInt("fish", 0) == 1; }, 60 * 40));
  EXPECT_NEAR(k.scene().time() - shown, 100.0 / 3.0, 1.5 / 60);
}

TEST(Kingdom, OpenedChestStaysGoneAfterARestart) {
  KingdomRun k("chest");
  k.start();
  // Up to the chest's back, within touching distance.
  k.walkTo(-1.6f, -2.1f, 0.1f, 120);
  k.idle(10);
  EXPECT_TRUE(k.component<chest>("Kingdom/Chest 0").opened());
  EXPECT_EQ(saved(k, "chest"), 1);
  // The purse is noted soon after the chest opens and compared 5 s later, so the check sees coins
  // that arrive in between, whatever their number.
  const int coins = k.store().getInt("coin", 0);
  k.idle(60 * 5);
  EXPECT_FALSE(k.at("Kingdom/Chest 0").activeSelf());
  EXPECT_GT(k.store().getInt("coin", 0), coins) << "the chest's coins reach the hero";

  k.restart();
  // The saved count of 1 must remove just the first chest; the second one still stands to be
  // opened.
  EXPECT_FALSE(k.at("Kingdom/Chest 0").activeSelf());
  EXPECT_TRUE(k.at("Kingdom/Chest 1").activeSelf());
}

}  // namespace
