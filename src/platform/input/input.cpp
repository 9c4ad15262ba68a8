/*
 * Takes each frame's input from the source, passes the resulting state to the recorder, and gives
 * bounds-checked access to its touches.
 */
#include "platform/input/input.h"

#include <stdexcept>

namespace ch {

void Input::beginFrame(uint64_t frameIndex, double time) {
  frame_ = frameIndex;
  if (source_) {
    state_ = source_->sample(frameIndex, time);
  } else {
    state_.beginFrame();
  }
  // Comes after sampling, so the recorder gets this frame's state, not the last one's.
  if (recorder_) recorder_->record(frameIndex, time, state_);
}

const Touch& Input::touch(int index) const {
  if (index < 0 || index >= touchCount())
    throw std::out_of_range("touch " + std::to_string(index) + " asked for, but " + std::to_string(touchCount()) +
                            " touches are down");
  return state_.touches[static_cast<size_t>(index)];
}

}  // namespace ch
