/*
 * Passes HUD drawing calls on to an ImGui draw list, turning the canvas's own point type into
 * ImGui's, and keeps a process-wide table of pictures by sprite prefix. A path is built up in the
 * draw list point by point and used up by the fill or stroke that ends it. Registering and finding
 * pictures share the table under one mutex, and a found picture is handed out as a copy.
 */
#include "platform/render/hud_canvas.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace ch {

namespace {
ImVec2 im(HudPoint p) { return ImVec2(p.x, p.y); }

// Prefix to picture; runtimes on several threads may register at once.
std::mutex& tableMutex() {
  static std::mutex m;
  return m;
}
// The caller must hold tableMutex() for as long as it uses the returned reference.
std::map<std::string, HudPicture>& table() {
  static std::map<std::string, HudPicture> t;
  return t;
}
}  // namespace

HudColor HudCanvas::rgba(int r, int g, int b, int a) { return IM_COL32(r, g, b, a); }

HudColor HudCanvas::color(const Color& c, float alphaScale) {
  // Clamped first, because a value above 255 would spill into the neighbouring channel of the
  // packed colour. 0.5 gives 127.5 and rounds to 128; an alpha of 0.8 scaled by 0.5 gives 102.
  auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alphaScale));
}

void HudCanvas::rectFilled(HudPoint a, HudPoint b, HudColor col, float rounding) {
  list_.AddRectFilled(im(a), im(b), col, rounding);
}
void HudCanvas::rectFilledMultiColor(HudPoint a, HudPoint b, HudColor ul, HudColor ur, HudColor br, HudColor bl) {
  list_.AddRectFilledMultiColor(im(a), im(b), ul, ur, br, bl);
}
void HudCanvas::rect(HudPoint a, HudPoint b, HudColor col, float rounding, float thickness) {
  list_.AddRect(im(a), im(b), col, rounding, 0, thickness);
}
void HudCanvas::circleFilled(HudPoint c, float radius, HudColor col, int segments) {
  list_.AddCircleFilled(im(c), radius, col, segments);
}
void HudCanvas::ngonFilled(HudPoint c, float radius, HudColor col, int sides) { list_.AddNgonFilled(im(c), radius, col, sides); }
void HudCanvas::triangleFilled(HudPoint a, HudPoint b, HudPoint c, HudColor col) {
  list_.AddTriangleFilled(im(a), im(b), im(c), col);
}
void HudCanvas::quadFilled(HudPoint a, HudPoint b, HudPoint c, HudPoint d, HudColor col) {
  list_.AddQuadFilled(im(a), im(b), im(c), im(d), col);
}
void HudCanvas::line(HudPoint a, HudPoint b, HudColor col, float thickness) { list_.AddLine(im(a), im(b), col, thickness); }
void HudCanvas::pathClear() { list_.PathClear(); }
void HudCanvas::pathLineTo(HudPoint p) { list_.PathLineTo(im(p)); }
// Angles are in radians; with y down, a growing angle turns clockwise on screen.
void HudCanvas::pathArcTo(HudPoint c, float radius, float a0, float a1, int segments) {
  list_.PathArcTo(im(c), radius, a0, a1, segments);
}
// The curve starts at the path's last point, so the path must already hold one.
void HudCanvas::pathBezierCubicCurveTo(HudPoint p2, HudPoint p3, HudPoint p4, int segments) {
  list_.PathBezierCubicCurveTo(im(p2), im(p3), im(p4), segments);
}
// Filling also empties the path, so the next one starts fresh.
void HudCanvas::pathFillConvex(HudColor col) { list_.PathFillConvex(col); }
// The 0 leaves the path open: its last point is not joined to its first. Stroking empties the path
// too.
void HudCanvas::pathStroke(HudColor col, float thickness) { list_.PathStroke(col, 0, thickness); }
// true intersects the rectangle with the current clip, so a nested clip can only narrow the area.
void HudCanvas::pushClip(HudPoint a, HudPoint b) { list_.PushClipRect(im(a), im(b), true); }
void HudCanvas::popClip() { list_.PopClipRect(); }

void registerHudPictures(const std::string& prefix, HudPicture draw) {
  std::lock_guard lock(tableMutex());
  table()[prefix] = std::move(draw);
}

// Splits at the first colon, which stays with the prefix: "a:b:c" looks up "a:" and gives the name
// "b:c". name is left untouched when no picture is found.
HudPicture findHudPicture(const std::string& sprite, std::string& name) {
  auto colon = sprite.find(':');
  if (colon == std::string::npos) return {};
  std::lock_guard lock(tableMutex());
  auto it = table().find(sprite.substr(0, colon + 1));
  if (it == table().end()) return {};
  name = sprite.substr(colon + 1);
  // The copy is made under the lock but run after it is released, so a picture may itself register
  // or find pictures without a deadlock.
  return it->second;
}

}  // namespace ch
