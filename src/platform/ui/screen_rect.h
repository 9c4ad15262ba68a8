#pragma once
// A rectangle on the screen in pixels: origin at the top-left corner, x right, y down.
#include <algorithm>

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
  // Whether the two share more than a line: touching edges do not overlap.
  bool overlaps(const ScreenRect& o) const {
    return std::min(x + width, o.x + o.width) > std::max(x, o.x) && std::min(y + height, o.y + o.height) > std::max(y, o.y);
  }
  bool operator==(const ScreenRect&) const = default;
};

}  // namespace ch
