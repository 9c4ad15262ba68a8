#include "platform/input/input.h"

#include <stdexcept>

#include "platform/core/scene.h"

namespace ch {

void Input::beginFrame(uint64_t frameIndex, double time) {
  frame_ = frameIndex;
  if (source_) {
    state_ = source_->sample(frameIndex, time);
  } else {
    state_.beginFrame();
  }
  if (recorder_) recorder_->record(frameIndex, time, state_);
}

void Input::runFrames(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) {
    beginFrame(scene().frameCount(), scene().unscaledTime());
    scene().step(frameSeconds);
  }
}

const Touch& Input::touch(int index) const {
  if (index < 0 || index >= touchCount())
    throw std::out_of_range("touch " + std::to_string(index) + " asked for, but " + std::to_string(touchCount()) + " touches are down");
  return state_.touches[static_cast<size_t>(index)];
}

}  // namespace ch
