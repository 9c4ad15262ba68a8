/*
 * Pins the arithmetic that keeps int totals in range: sums and differences stop at the nearer
 * limit, and reals are cut toward zero, clamped, and turned into 0 when not a number.
 */
#include "progress/saturating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Saturating, SumsStayInTheIntRange) {
  struct Case {
    // The kMin amounts matter because -kMin does not fit an int, so a difference cannot be had by
    // adding the negated amount: 0 - kMin is one above kMax and gives kMax.
    int value, amount, sum, difference;
  } cases[] = {
      {10, 1, 11, 9},
      {kMax, 1, kMax, kMax - 1},
      {kMax - 1, 5, kMax, kMax - 6},
      {kMin, -1, kMin, kMin + 1},
      {kMin, 1, kMin + 1, kMin},
      {0, kMin, kMin, kMax},
      {-1, kMin, kMin, kMax},
      {kMax, kMin, -1, kMax},
      {kMin, kMax, -1, kMin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saturatingAdd(c.value, c.amount), c.sum) << c.value << " + " << c.amount;
    EXPECT_EQ(saturatingSubtract(c.value, c.amount), c.difference) << c.value << " - " << c.amount;
  }
}

TEST(Saturating, RealsBecomeIntsWithoutLeavingTheRange) {
  EXPECT_EQ(saturatingInt(115.9f), 115);
  EXPECT_EQ(saturatingInt(-2.5f), -2);
  // As a float, 2147483647 is already rounded up to 2^31, so a plain cast would be undefined even
  // before the factor.
  EXPECT_EQ(saturatingInt(2147483647.f * 1.15f), kMax);
  EXPECT_EQ(saturatingInt(-3e38f), kMin);
  EXPECT_EQ(saturatingInt(std::numeric_limits<float>::infinity()), kMax);
  EXPECT_EQ(saturatingInt(std::nanf("")), 0);
}

}  // namespace
