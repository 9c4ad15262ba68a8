/*
 * Draws from seeded generators and checks that a seed fixes the sequence and that each kind of
 * draw stays within its bounds.
 */
#include <gtest/gtest.h>

#include "platform/core/random.h"

TEST(Random, SameSeedSameSequence) {
  ch::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    float x = a.value();
    EXPECT_EQ(x, b.value());
    differs |= x != c.value();
  }
  EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeIsHalfOpen) {
  ch::Random r(1);
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < 3000; ++i) {
    int v = r.range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    ++seen[v];
  }
  // An even spread gives about 1000 of each value; the fixed seed makes the counts repeatable.
  for (int s : seen) EXPECT_GT(s, 800);
  // An empty range returns its lower bound.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(-3, -2), -3);
}

TEST(Random, RealsAndSphere) {
  ch::Random r(9);
  for (int i = 0; i < 1000; ++i) {
    float f = r.range(2.f, 4.f);
    ASSERT_GE(f, 2.f);
    ASSERT_LE(f, 4.f);
    ch::Vec3 p = r.insideUnitSphere();
    ASSERT_LE(glm::dot(p, p), 1.f);
  }
}
