#pragma once
// Draws the interface layer's draw list over the scene with Dear ImGui's draw lists and font
// atlas: images (rectangles, rounded panels, circles by sprite name, and the pictures the game
// registers, hud_canvas.h) with their fills, and texts in a font baked at several sizes so it reads at any
// window size.
#include <string>
#include <vector>

#include "platform/render/gl_program.h"

struct ImFont;
struct ImGuiContext;
struct ImDrawList;
struct SDL_Window;
union SDL_Event;

namespace ch {

class Overlay;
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
  // Into the bound framebuffer of `width` x `height` pixels; then `overlay`'s windows.
  void paint(Scene& scene, int width, int height, Overlay* overlay = nullptr);
  // The window whose mouse and keyboard an active overlay's windows take.
  void attachWindow(SDL_Window* window, void* glContext);
  // A window event for the overlay's windows; true when they use it (the game should not).
  bool processEvent(const SDL_Event& event);

  // Whether any painter's drawing context is current (none once the last painter is gone).
  static bool anyContextCurrent();

  // Draw calls and triangles of the last paint.
  int drawCalls() const { return drawCalls_; }
  long long triangles() const { return triangles_; }

  // The texts the last paint had to break inside a word (a word wider than its rectangle).
  const std::vector<std::string>& brokenWords() const { return brokenWords_; }

  // The font file in use ("" when the built-in one is).
  const std::string& fontFile() const { return fontFile_; }

 private:
  ImFont* fontFor(float pixels) const;
  void drawItem(ImDrawList& dl, const DrawItem& item) const;

  ImGuiContext* context_ = nullptr;
  std::vector<std::pair<float, ImFont*>> fonts_;  // baked size, font
  std::string fontFile_;
  bool backend_ = false;
  SDL_Window* window_ = nullptr;
  void* glContext_ = nullptr;
  bool windowBackend_ = false;  // Dear ImGui's SDL input backend, started on the first interactive overlay frame
  GlApi api_ = GlApi::Desktop;
  int drawCalls_ = 0;
  long long triangles_ = 0;
  mutable std::vector<std::string> brokenWords_;
};

}  // namespace ch
