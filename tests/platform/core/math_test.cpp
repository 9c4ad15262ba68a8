/*
 * Checks the conventions of the math helpers with known inputs: rotation order, look direction,
 * the clamping of interpolation and steps, and how near two values must be to count as equal.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"

using namespace ch;

TEST(Math, EulerAppliesZThenXThenY) {
  // 90 about z takes x to y; then 90 about x takes y to z; then 90 about y takes z to x.
  Vec3 v = euler(90.f, 90.f, 90.f) * vec3::right;
  EXPECT_TRUE(vecEqual(v, vec3::right)) << v.x << " " << v.y << " " << v.z;
  Vec3 e = eulerAngles(euler(10.f, 20.f, 30.f));
  EXPECT_NEAR(e.x, 10.f, 1e-3f);
  EXPECT_NEAR(e.y, 20.f, 1e-3f);
  EXPECT_NEAR(e.z, 30.f, 1e-3f);
}

TEST(Math, LookRotationFacesDirection) {
  Quat q = lookRotation(Vec3(1, 0, 0));
  EXPECT_TRUE(vecEqual(q * vec3::forward, vec3::right));
  EXPECT_TRUE(vecEqual(q * vec3::up, vec3::up));
  // A zero vector gives no direction to face, so the result is the identity rotation.
  EXPECT_TRUE(rotationEqual(lookRotation(Vec3(0)), identityRotation()));
}

TEST(Math, AngleBetweenRotations) {
  EXPECT_NEAR(angle(identityRotation(), euler(0, 90, 0)), 90.f, 1e-3f);
  // The two angles are different floats, yet a gap this small must come out as exactly 0.
  EXPECT_EQ(angle(euler(0, 10, 0), euler(0, 10.00001f, 0)), 0.f);
  EXPECT_NEAR(angle(identityRotation(), slerp(identityRotation(), euler(0, 90, 0), 0.5f)), 45.f, 1e-3f);
  // t is clamped
  EXPECT_NEAR(angle(identityRotation(), slerp(identityRotation(), euler(0, 90, 0), 3.f)), 90.f, 1e-3f);
}

TEST(Math, MoveTowardsNeverPassesGoal) {
  EXPECT_EQ(moveTowards(0.f, 1.f, 0.3f), 0.3f);
  // 0.9 + 0.3 would be 1.2, so the step is cut to land exactly on 1.
  EXPECT_EQ(moveTowards(0.9f, 1.f, 0.3f), 1.f);
  EXPECT_EQ(moveTowards(Vec3(0), Vec3(0, 0, 1), 5.f), Vec3(0, 0, 1));
  EXPECT_TRUE(vecEqual(moveTowards(Vec3(0), Vec3(0, 0, 10), 2.f), Vec3(0, 0, 2)));
  EXPECT_EQ(lerp(0.f, 10.f, 2.f), 10.f);
  EXPECT_EQ(lerp(0.f, 10.f, -1.f), 0.f);
}

TEST(Math, VectorEqualityUsesSquaredDistance) {
  // The squared distances are 8.1e-11 here and 4e-10 below; the cut-off lies between them.
  EXPECT_TRUE(vecEqual(Vec3(0), Vec3(0, 0, 9e-6f)));
  EXPECT_FALSE(vecEqual(Vec3(0), Vec3(0, 0, 2e-5f)));
}
