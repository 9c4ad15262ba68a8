// Income sources in the kingdom scene: a chest opened once however often it is bumped, the
// fisherman's steady catch, the mine and a boat that starts where it lands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "building/kingdom_run.h"
#include "economy/boatdrop.h"
#include "economy/chest.h"
#include "economy/coindrop.h"

namespace {

TEST(Chest, BumpedAgainBeforeItVanishesItOpensOnceWithItsWholePool) {
  KingdomRun k("chest-bumps");
  k.store().setInt("coin", 0);
  k.start();
  auto& box = k.component<chest>("Kingdom/Chest 0");
  ASSERT_FALSE(box.coins.empty());
  for (int tries = 0; tries < 20 && !box.opened(); ++tries) k.walkTo(-1.6f, -3.3f, 0.1f, 6);
  ASSERT_TRUE(box.opened());
  const double opened = k.scene().time();
  for (coindrop* c : box.coins) EXPECT_TRUE(c->object().activeSelf()) << "the whole pool bursts at once";
  // Back off and bump it again while it is still there.
  ASSERT_TRUE(k.walkTo(-0.6f, -1.2f, 0.3f, 60));
  const float away = ch::distance(k.hero().position(), box.object().position());
  k.walkTo(-1.6f, -3.3f, 0.1f, 45);
  ASSERT_TRUE(box.object().activeSelf()) << "the second bump comes before the chest vanishes";
  EXPECT_LT(k.scene().time() - opened, chest::vanishDelay);
  EXPECT_LT(ch::distance(k.hero().position(), box.object().position()), away - 1.f) << "the hero came back to it";
  k.idle(60 * 4);
  EXPECT_FALSE(box.object().activeSelf());
  EXPECT_EQ(k.store().getInt("chest", -1), 1) << "one opening, however often it is bumped";
  EXPECT_EQ(k.store().getInt("coin", 0), static_cast<int>(box.coins.size())) << "every coin of the pool arrives";
}

// A hero that stops right beside the chest, as a player sees touching it, opens it: from every
// side, with no second try.
TEST(Chest, AHeroStoppedBesideItOpensItFromEverySide) {
  struct Case {
    const char* side;
    float dx, dz;  // from the chest's middle, in its own frame; 0.2 short of its walls
  } cases[] = {{"front", 0.f, -(0.4f + 0.45f + 0.2f)},
               {"back", 0.f, 0.4f + 0.45f + 0.2f},
               {"left", -(0.6f + 0.45f + 0.2f), 0.f},
               {"right", 0.6f + 0.45f + 0.2f, 0.f}};
  for (const auto& c : cases) {
    KingdomRun k(std::string("chest-side-") + c.side);
    k.load();
    auto& box = k.component<chest>("Kingdom/Chest 0");
    k.hero().setPosition(box.object().transformPoint(ch::Vec3(c.dx, 0.f, c.dz)));
    k.idle(10);
    EXPECT_TRUE(box.opened()) << "from the " << c.side;
  }
}

// The chest shows its front, with the lock, to the camera: it reads as a chest, not a barrel.
TEST(Chest, ItsLockFacesTheCamera) {
  KingdomRun k("chest-lock");
  k.start();
  for (const char* name : {"Kingdom/Chest 0", "Kingdom/Chest 1"}) {
    ch::SceneObject& box = k.at(name);
    const ch::Vec3 lock = k.at(std::string(name) + "/Model/Lock").position() - box.position();
    EXPECT_LT(lock.z, -0.3f) << name << ": the lock is on the side towards the camera";
  }
}

// A fish every 33 1/3 s from the moment the fish house is shown, at one point per frame of fill.
TEST(Fisherman, CatchesAFishEveryThirdOfAMinuteAndStartsEmptyAfterARestart) {
  KingdomRun k("fisherman");
  k.store().setInt("fishhouse", 1);
  k.store().setInt("tut", 20);  // paid near the tutorial's end
  k.start();
  ASSERT_TRUE(k.at("Kingdom/Fish House").activeSelf());
  const double shown = k.scene().time() - k.scene().deltaTime();  // shown in the first frame
  double at[2] = {0, 0};
  for (int n = 1; n <= 2; ++n) {
    ASSERT_TRUE(k.runUntil([&] { return k.store().getInt("fish", 0) == n; }, 60 * 40)) << n;
    at[n - 1] = k.scene().time() - shown;
  }
  EXPECT_NEAR(at[0], 100.0 / 3.0, 1.5 / 60);
  EXPECT_NEAR(at[1] - at[0], 100.0 / 3.0, 1.5 / 60);
  // Halfway through the third fish, a restart: the catch starts again from empty.
  k.idle(60 * 16);
  k.restart();
  const double again = k.scene().time() - k.scene().deltaTime();
  ASSERT_TRUE(k.runUntil([&] { return k.store().getInt("fish", 0) == 3; }, 60 * 40));
  EXPECT_NEAR(k.scene().time() - again, 100.0 / 3.0, 1.5 / 60);
}

TEST(Mine, PaysOnlyOnceShown) {
  for (int built : {0, 1}) {
    KingdomRun k("mine-" + std::to_string(built));
    k.store().setInt("mine", built);
    k.start();
    const int coins = k.store().getInt("coin", 0);
    k.idle(60 * 10);
    const int earned = k.store().getInt("coin", 0) - coins;
    if (built) {
      EXPECT_GE(earned, 2) << "the working mine pays on its own";
    } else {
      EXPECT_EQ(earned, 0) << "no mine, no pay";
    }
  }
}

TEST(LandingBoat, ABoatThatStartsOnItsLandingPointLandsInItsFirstFrame) {
  KingdomRun k("boat-landed");
  k.store().setInt("zone", 3);  // the raiders' boat comes with the third zone
  k.load();
  ch::SceneObject& boat = k.at("Kingdom/Boat");
  boat.setPosition(k.at("Kingdom/Landing").position());
  const ch::Quat facing = boat.rotation();
  k.frame();
  EXPECT_FALSE(boat.getComponent<boatdrop>()->go);
  EXPECT_TRUE(k.at("Kingdom/Boat/Raiders").activeSelf());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(boat.child(i)->activeSelf()) << i;
  EXPECT_LT(ch::angle(boat.rotation(), facing), 1e-3f) << "nowhere to turn to";
  EXPECT_FALSE(std::isnan(boat.rotation().w));
}

}  // namespace
