#pragma once
// A rectangle on the screen in pixels: origin at the top-left corner, x right, y down.
#include "platform/core/math.h"

namespace ch {

struct ScreenRect {
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so a point on the border of a button still hits it.
  bool contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const ScreenRect&) const = default;
};

}  // namespace ch
