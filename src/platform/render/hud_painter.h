#pragma once
// Draws the interface layer's draw list over the scene with Dear ImGui's draw lists and font
// atlas: images (rectangles, rounded panels, circles, drawn icons and story cards by sprite
// name) with their fills, and texts in a font baked at several sizes so it reads at any
// window size.
#include <string>
#include <vector>

#include "platform/render/gl_program.h"

struct ImFont;
struct ImGuiContext;
struct ImDrawList;

namespace ch {

class Scene;
struct DrawItem;

class HudPainter {
 public:
  HudPainter() = default;
  ~HudPainter();
  HudPainter(const HudPainter&) = delete;
  HudPainter& operator=(const HudPainter&) = delete;

  // Needs a current context of `api`.
  void init(GlApi api = GlApi::Desktop);
  void shutdown();
  // Into the bound framebuffer of `width` x `height` pixels.
  void paint(Scene& scene, int width, int height);

  // Whether any painter's drawing context is current (none once the last painter is gone).
  static bool anyContextCurrent();

  // Draw calls and triangles of the last paint.
  int drawCalls() const { return drawCalls_; }
  long long triangles() const { return triangles_; }

  // The font file in use ("" when the built-in one is).
  const std::string& fontFile() const { return fontFile_; }

 private:
  ImFont* fontFor(float pixels) const;
  void drawItem(ImDrawList& dl, const DrawItem& item) const;

  ImGuiContext* context_ = nullptr;
  std::vector<std::pair<float, ImFont*>> fonts_;  // baked size, font
  std::string fontFile_;
  bool backend_ = false;
  GlApi api_ = GlApi::Desktop;
  int drawCalls_ = 0;
  long long triangles_ = 0;
};

}  // namespace ch
