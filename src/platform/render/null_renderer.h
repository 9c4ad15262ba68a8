#pragma once
// The headless renderer: no window and no drawing; the scene keeps its screen size.
#include "platform/render/renderer.h"

namespace ch {

class NullRenderer : public Renderer {
 public:
  void create(int width, int height, const std::string& title, bool visible) override;
  void pumpEvents(Input& input) override;
  void draw(Scene& scene) override;
  void swap() override {}
  // There is no image: throws std::runtime_error naming the file.
  void screenshot(const std::string& file) override;
  bool quitRequested() const override { return false; }
  int width() const override { return width_; }
  int height() const override { return height_; }

 private:
  int width_ = 1280, height_ = 720;
};

}  // namespace ch
