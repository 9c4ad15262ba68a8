#include "combat/fighter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/math.h"

namespace {

TEST(Fighter, YawLookTurnsOnlyAboutTheVerticalAxis) {
  // A target above and to the right: the facing turns towards it but stays level.
  ch::Quat q = fighter::yawLook(ch::Vec3(0.f), ch::Vec3(3.f, 5.f, 3.f));
  ch::Vec3 f = q * ch::vec3::forward;
  EXPECT_NEAR(f.y, 0.f, 1e-5f);
  EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-4f);
}

TEST(Fighter, AimAngleTable) {
  struct Case {
    ch::Vec3 forward, to;
    float degrees;
  } cases[] = {
      {{0, 0, 1}, {0, 0, 5}, 0.f},  {{0, 0, 1}, {5, 0, 0}, 90.f}, {{0, 0, 1}, {0, 0, -2}, 180.f},
      {{0, 0, 1}, {1, 0, 1}, 45.f}, {{0, 0, 0}, {1, 0, 0}, 0.f},  // no forward to measure from
  };
  for (const auto& c : cases) EXPECT_NEAR(fighter::aimAngle(c.forward, c.to), c.degrees, 1e-3f);
}

TEST(Fighter, DamageNumbersMatchStrengthsBuiltFromSteps) {
  // Strengths as the upgrade panel sums them, in single precision.
  float s = 1.f;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(fighter::damageNumberIndex(s), i) << "strength " << s;
    s += 0.2f;
  }
  EXPECT_EQ(fighter::damageNumberIndex(1.3f), -1);  // one crossbow step
  EXPECT_EQ(fighter::damageNumberIndex(2.2f), -1);
  EXPECT_EQ(fighter::damageNumberIndex(0.f), -1);
}

TEST(Fighter, AttackLayerMovesAtTenPerSecond) {
  EXPECT_FLOAT_EQ(fighter::layerWeightTowards(0.f, 1.f, 0.05f), 0.5f);
  EXPECT_FLOAT_EQ(fighter::layerWeightTowards(0.95f, 1.f, 0.05f), 1.f);  // within one step: lands on it
  EXPECT_FLOAT_EQ(fighter::layerWeightTowards(0.3f, 0.f, 0.02f), 0.1f);
}

}  // namespace
