/*
 * Folds the queued device events into one running state, after expiring last frame's edges.
 */
#include "platform/input/device_input_source.h"

namespace ch {

InputState DeviceInputSource::sample(uint64_t, double) {
  state_.beginFrame();
  for (const InputEvent& e : pending_) state_.apply(e);
  pending_.clear();
  return state_;
}

}  // namespace ch
