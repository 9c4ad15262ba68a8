#pragma once
// Input from the window's devices: the window code turns each device event into an
// InputEvent and hands it over with applyDeviceEvent(); the events gathered since the last
// frame are applied, in order, when the frame is sampled.
#include <vector>

#include "platform/input/input_source.h"

namespace ch {

class DeviceInputSource : public InputSource {
 public:
  void applyDeviceEvent(const InputEvent& e) { pending_.push_back(e); }
  InputState sample(uint64_t frame, double time) override;

 private:
  std::vector<InputEvent> pending_;
  InputState state_;
};

}  // namespace ch
