#pragma once
// The windowed renderer: an SDL window with an OpenGL 3.3 core context; draws the scene
// from its main camera and the interface layer over it into an offscreen frame (so hidden
// windows and Xvfb work the same), shows it in the window, and writes it as a PNG.
#include <memory>
#include <vector>

#include "platform/render/renderer.h"

namespace ch {

class GlRenderer : public Renderer {
 public:
  GlRenderer();
  ~GlRenderer() override;

  void create(int width, int height, const std::string& title, bool visible) override;
  void pumpEvents(Input& input) override;
  void draw(Scene& scene) override;
  void swap() override;
  void screenshot(const std::string& file) override;
  bool quitRequested() const override;
  int width() const override;
  int height() const override;
  void setOverlay(Overlay* overlay) override;

  // Waits for the display's refresh on swap (on by default); false when the driver refuses.
  bool setVsync(bool on);
  // Waits until the GPU has finished every command given so far (for timing).
  void finish();
  // Meshes drawn by the last draw.
  int drawnMeshes() const;
  // The solid meshes' depth pre-pass (on by default; the picture is the same without it).
  void setDepthPrePass(bool on);
  // The RGBA pixels of the last drawn frame, rows from the top.
  std::vector<unsigned char> readPixels() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ch
