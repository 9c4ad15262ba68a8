/*
 * Every draw goes through next(), which moves the one 64-bit state on by a fixed step and
 * scrambles a copy of it.
 */
#include "platform/core/random.h"

namespace ch {

// splitmix64: tiny, fast, and the same on every platform (std distributions are not).
uint64_t Random::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Random::reseed(uint64_t seed) { state_ = seed; }

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widened before subtracting: from INT_MIN to INT_MAX the difference would overflow an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(next() % span));
}

// 24 bits fit a float exactly, and the divisor 2^24 - 1 lets both 0 and 1 come up.
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p(range(-1.f, 1.f), range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

}  // namespace ch
