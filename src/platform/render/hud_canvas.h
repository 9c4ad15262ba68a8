#pragma once
// The drawing primitives a game's HUD pictures are made of, and the table of pictures the
// game registers. The painter draws sprites it knows itself (rectangles, panels, discs,
// rings); a sprite named "prefix:name" is drawn by the picture the game registered for
// "prefix:" (the game's icons, its story cards), or as a plain panel when none was.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/color.h"

struct ImDrawList;

namespace ch {

// A point in window pixels, y down.
struct HudPoint {
  float x = 0.f, y = 0.f;
  HudPoint() = default;
  HudPoint(float px, float py) : x(px), y(py) {}
};

// A packed colour, 8 bits a channel.
using HudColor = std::uint32_t;

class HudCanvas {
 public:
  explicit HudCanvas(ImDrawList& list) : list_(list) {}

  // 0..255 a channel.
  static HudColor rgba(int r, int g, int b, int a);
  // 0..1 a channel, clamped; alpha scaled by `alphaScale`.
  static HudColor color(const Color& c, float alphaScale = 1.f);

  void rectFilled(HudPoint a, HudPoint b, HudColor col, float rounding = 0.f);
  // Corner colours: upper left, upper right, bottom right, bottom left.
  void rectFilledMultiColor(HudPoint a, HudPoint b, HudColor ul, HudColor ur, HudColor br, HudColor bl);
  void rect(HudPoint a, HudPoint b, HudColor col, float rounding, float thickness);
  void circleFilled(HudPoint c, float radius, HudColor col, int segments);
  void ngonFilled(HudPoint c, float radius, HudColor col, int sides);
  void triangleFilled(HudPoint a, HudPoint b, HudPoint c, HudColor col);
  void quadFilled(HudPoint a, HudPoint b, HudPoint c, HudPoint d, HudColor col);
  void line(HudPoint a, HudPoint b, HudColor col, float thickness);
  // A path of points, then filled (convex) or stroked as an open line.
  void pathClear();
  void pathLineTo(HudPoint p);
  void pathArcTo(HudPoint c, float radius, float a0, float a1, int segments);
  void pathBezierCubicCurveTo(HudPoint p2, HudPoint p3, HudPoint p4, int segments);
  void pathFillConvex(HudColor col);
  void pathStroke(HudColor col, float thickness);
  // Drawing outside the rectangle is cut off until the matching popClip.
  void pushClip(HudPoint a, HudPoint b);
  void popClip();

 private:
  ImDrawList& list_;
};

// Draws the picture `name` (the sprite's name after its prefix) into the rectangle a..b.
using HudPicture = std::function<void(HudCanvas&, const std::string& name, HudPoint a, HudPoint b, const Color& tint)>;

// Sprites named `prefix` + name are drawn by `draw` from now on, in every painter of the
// process; registering a prefix again replaces its picture. `prefix` ends in ':'.
void registerHudPictures(const std::string& prefix, HudPicture draw);
// The picture registered for the sprite's prefix (empty when none); `name` receives the rest.
HudPicture findHudPicture(const std::string& sprite, std::string& name);

}  // namespace ch
