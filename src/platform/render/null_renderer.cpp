/*
 * Backs headless runs: create() only checks and stores the size that width() and height() report,
 * and a screenshot request ends in an exception because no frame exists to write.
 */
#include "platform/render/null_renderer.h"

#include <stdexcept>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace ch {

void NullRenderer::create(int width, int height, const std::string&, bool) {
  // Checked before storing, so a rejected size leaves the previous one in place.
  if (width <= 0 || height <= 0)
    throw std::runtime_error("renderer: window size " + std::to_string(width) + " x " + std::to_string(height) +
                             " is not positive");
  width_ = width;
  height_ = height;
}

void NullRenderer::pumpEvents(Input&) {}

void NullRenderer::draw(Scene&) {}

void NullRenderer::screenshot(const std::string& file) {
  throw std::runtime_error("cannot write screenshot '" + file + "': a headless run draws nothing");
}

}  // namespace ch
