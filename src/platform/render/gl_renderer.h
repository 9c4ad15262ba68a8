#pragma once
// The windowed renderer: an SDL window with an OpenGL 3.3 core or an OpenGL ES 3.0 context
// (the same shaders and calls on both); draws the scene
// from its main camera and the interface layer over it into an offscreen frame (so hidden
// windows and Xvfb work the same), shows it in the window, and writes it as a PNG.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl_program.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_painter.h"

namespace ch {

class GlRenderer : public Renderer {
 public:
  // `api` is the context asked for when the window opens.
  explicit GlRenderer(GlApi api = defaultApi());
  ~GlRenderer() override;
  // OpenGL ES on phones (and in builds made for ES only), desktop OpenGL elsewhere.
  static GlApi defaultApi();
  GlApi api() const;
  // The open context's GL_VERSION.
  std::string version() const;

  void create(int width, int height, const std::string& title, bool visible) override;
  void pumpEvents(Input& input) override;
  void draw(Scene& scene) override;
  void swap() override;
  void screenshot(const std::string& file) override;
  bool quitRequested() const override;
  int width() const override;
  int height() const override;
  float dpi() const override;
  void setOverlay(Overlay* overlay) override;
  std::vector<AppEvent> takeAppEvents() override;
  void releaseCaches() override;

  // Waits for the display's refresh on swap (on by default); false when the driver refuses.
  bool setVsync(bool on);
  // Waits until the GPU has finished every command given so far (for timing).
  void finish();
  // Meshes drawn by the last draw.
  int drawnMeshes() const;
  // Draw calls and triangles of the last draw: the scene's passes and the interface's.
  int drawCalls() const;
  long long triangles() const;
  // Skips what the camera (or, for shadows, the sun) cannot see (on by default).
  void setCulling(bool on);
  // One draw per mesh in the scene's order instead of one per unit mesh (on by default).
  void setBatching(bool on);
  // The solid meshes' depth pre-pass (off by default; the picture is the same with it).
  void setDepthPrePass(bool on);
  // The shadow map's size and filtering.  Unless set, chosen when the window opens: low in
  // builds for phones and under a renderer that draws on the CPU, medium elsewhere.
  void setShadowQuality(ShadowQuality q);
  ShadowQuality shadowQuality() const;
  static ShadowQuality defaultShadowQuality();
  // Whether the context draws on the CPU (Mesa's llvmpipe and the like).
  bool softwareRenderer() const;
  // Particles drawn by the last draw (before culling); whether particles are drawn (on by
  // default: off gives the same moment without them, to hold a picture against).
  int drawnParticles() const;
  void setParticles(bool on);
  // The interface texts the last draw broke inside a word.
  const std::vector<std::string>& brokenWords() const;
  // The RGBA pixels of the last drawn frame, rows from the top.
  std::vector<unsigned char> readPixels() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ch
