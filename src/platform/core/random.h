#pragma once
// The seeded random source.  Headless runs seed it so that a run repeats bit for bit.
#include <cstdint>
#include <random>

#include "platform/core/math.h"

namespace ch {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  // Uniform integer in [lo, hi); lo when the range is empty.
  int range(int lo, int hi);
  // Uniform real in [lo, hi].
  float range(float lo, float hi);
  // Uniform real in [0, 1].
  float value();
  Vec3 insideUnitSphere();
  Vec2 insideUnitCircle();

 private:
  uint64_t next();
  uint64_t state_ = 0;
};

}  // namespace ch
