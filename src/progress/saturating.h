#pragma once
// Arithmetic on saved integers.  Stockpiles, counts and experience live in 32-bit ints that
// a player (or `crownhold set`) can bring to the edge of the range; every change to a saved
// integer goes through these, so a value at the edge stays there instead of wrapping round
// (2147483647 wood and one more log is still 2147483647 wood).
#include <cmath>
#include <limits>

// value + amount, held to the int range.
inline int saturatingAdd(int value, int amount) {
  int sum = 0;
  if (__builtin_add_overflow(value, amount, &sum))
    return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  return sum;
}

// value - amount, held to the int range (prices and costs).
inline int saturatingSubtract(int value, int amount) {
  int difference = 0;
  if (__builtin_sub_overflow(value, amount, &difference))
    return amount < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  return difference;
}

// A real figure (a grown price, a requirement times a growth factor) as a saved integer:
// truncated towards zero and held to the int range; NaN gives 0.
inline int saturatingInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}
