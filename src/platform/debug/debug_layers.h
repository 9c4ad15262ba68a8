#pragma once
// Debug drawing: world-space lines gathered per layer (colliders, trigger volumes, contacts,
// the navigation mesh and its tiles, agents' paths, ray casts, particle hits, and whatever
// layers the game adds), each switchable, drawn over the game from the main camera.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace ch {

class Scene;

class DebugLines {
 public:
  struct Line {
    Vec3 a, b;
    uint32_t color;  // 0xAABBGGRR, as Dear ImGui packs colours
  };
  static uint32_t rgba(int r, int g, int b, int a = 255) {
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
           static_cast<uint32_t>(a) << 24;
  }
  void line(const Vec3& a, const Vec3& b, uint32_t color) { lines_.push_back({a, b, color}); }
  // Every edge of world-space triangles (three points each).
  void triangles(const std::vector<Vec3>& points, uint32_t color);
  // A circle about `centre` in the ground plane.
  void circle(const Vec3& centre, float radius, uint32_t color, int segments = 32);
  // A small three-axis cross.
  void cross(const Vec3& at, float size, uint32_t color);
  const std::vector<Line>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
};

struct DebugLayer {
  std::string name;
  bool on = false;
  std::function<void(Scene&, DebugLines&)> gather;
};

// The engine's own layers, all off.
std::vector<DebugLayer> platformDebugLayers();
// Lines of the layers that are on.
void gatherDebugLines(Scene& scene, const std::vector<DebugLayer>& layers, DebugLines& out);

// The screen segment of a world segment as the main camera sees it on a `width` x `height`
// drawing: false when it lies behind the camera.
bool projectSegment(Scene& scene, const Vec3& a, const Vec3& b, int width, int height, Vec2& sa, Vec2& sb);

}  // namespace ch
