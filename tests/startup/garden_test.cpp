// The garden the end of the tutorial brings: its bushes bend as the hero walks through and
// come back to rest once it has gone; its crates are held still for 14 s, then settle.
#include <gtest/gtest.h>

#include "building/kingdom_run.h"
#include "platform/core/math.h"
#include "platform/physics/body.h"
#include "startup/plantrotator.h"

namespace {

TEST(Garden, ABushBendsAsTheHeroWalksThroughAndRestsAfterwards) {
  KingdomRun run("garden");
  run.store().setInt("tut", 20);
  run.start();
  const std::string bush = "Kingdom/Tutorial/Banners/Garden/Bush 1";
  ASSERT_TRUE(run.at(bush).activeInHierarchy());
  auto& plant = run.component<PlantRotator>(bush);
  EXPECT_TRUE(plant.itsStable);
  run.walkTo(-1.5f, 5.5f, 0.3f, 300);
  EXPECT_FALSE(plant.itsStable);
  EXPECT_GT(ch::angle(run.at(bush).rotation(), plant.firstRot), 5.f) << "bent by the hero";
  run.walkTo(3.f, 2.f, 0.3f, 300);
  run.idle(240);
  EXPECT_TRUE(plant.itsStable);
  EXPECT_LT(ch::angle(run.at(bush).rotation(), plant.firstRot), 4.f);
}

TEST(Garden, TheCratesWakeFourteenSecondsAfterTheyAppear) {
  KingdomRun run("garden-crates");
  run.store().setInt("tut", 20);
  run.start();
  auto& crate = run.component<ch::Body>("Kingdom/Tutorial/Banners/Garden/Cart Load/Crate 3");
  run.idle(60 * 13);
  EXPECT_TRUE(crate.isKinematic());
  run.idle(90);
  EXPECT_FALSE(crate.isKinematic());
}

}  // namespace
