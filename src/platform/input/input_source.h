#pragma once
// Where a run's input comes from: the device, a script or a replay.  Sampled once at the
// start of each frame; the source keeps the running state, so it carries over when the
// scene is replaced.
#include <cstdint>

#include "platform/input/input_state.h"

namespace ch {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // The input of frame `frame`, which starts at `time` seconds (unscaled) into the run.
  virtual InputState sample(uint64_t frame, double time) = 0;
};

}  // namespace ch
