/*
 * Gathers seconds per part in current_ and keeps finished frames in a fixed-size ring.
 * beginFrame() stores the open frame, then starts another. A frame therefore stays out of sum()
 * until the next beginFrame().
 */
#include "platform/core/frame_profiler.h"

#include <algorithm>

namespace ch {

const char* framePartName(FramePart part) {
  switch (part) {
    case FramePart::Physics:
      return "physics";
    case FramePart::Navigation:
      return "navigation";
    case FramePart::Animation:
      return "animation";
    case FramePart::Particles:
      return "particles";
    case FramePart::Components:
      return "components";
    case FramePart::Interface:
      return "interface";
    case FramePart::Input:
      return "input";
    case FramePart::Drawing:
      return "drawing";
    case FramePart::Other:
    case FramePart::Count:
      break;
  }
  return "other";
}

// At least one slot, because head_ wraps by a remainder of the ring's size.
FrameProfiler::FrameProfiler(size_t frames) : ring_(std::max<size_t>(1, frames)) {}

void FrameProfiler::beginFrame() {
  if (open_) {
    // In a full ring head_ is the oldest frame, so this overwrites it.
    ring_[head_] = current_;
    head_ = (head_ + 1) % ring_.size();
    count_ = std::min(count_ + 1, ring_.size());
  }
  current_ = {};
  open_ = true;
}

double FrameProfiler::total(const Seconds& s) {
  double t = 0;
  for (double v : s) t += v;
  return t;
}

FrameProfiler::Seconds FrameProfiler::sum() const {
  Seconds out{};
  for (size_t i = 0; i < count_; ++i)
    for (size_t p = 0; p < kFramePartCount; ++p) out[p] += frame(i)[p];
  return out;
}

void FrameProfiler::clear() {
  // Old values stay in ring_, out of sum()'s reach while count_ is 0.
  head_ = count_ = 0;
  current_ = {};
  open_ = false;
}

}  // namespace ch
