#pragma once
// A linear RGBA colour, each channel 0..1.
namespace ch {

struct Color {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
  bool operator==(const Color&) const = default;
};

}  // namespace ch
