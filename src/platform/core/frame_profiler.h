#pragma once
// Where the time of the last few seconds of frames went: each frame's seconds by part
// (physics, navigation, animation, particles, components, interface, input, drawing).
// The developer windows give one to the runtime; without one, the loop measures nothing.
#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

namespace ch {

enum class FramePart { Physics, Navigation, Animation, Particles, Components, Interface, Input, Drawing, Other, Count };
inline constexpr size_t kFramePartCount = static_cast<size_t>(FramePart::Count);
const char* framePartName(FramePart part);

class FrameProfiler {
 public:
  using Seconds = std::array<double, kFramePartCount>;
  // 6 s at 60 frames a second.
  explicit FrameProfiler(size_t frames = 360);

  // Closes the frame being measured (if any) and opens the next.
  void beginFrame();
  void add(FramePart part, double seconds) { current_[static_cast<size_t>(part)] += seconds; }

  // Finished frames, oldest first (at most capacity()).
  size_t size() const { return count_; }
  size_t capacity() const { return ring_.size(); }
  const Seconds& frame(size_t i) const { return ring_[(head_ + ring_.size() - count_ + i) % ring_.size()]; }
  static double total(const Seconds& s);
  // Each part's seconds over the finished frames, and their sum.
  Seconds sum() const;
  void clear();

 private:
  std::vector<Seconds> ring_;
  size_t head_ = 0, count_ = 0;
  Seconds current_{};
  bool open_ = false;
};

// Adds the seconds from its construction to its end to `part` of `profiler`'s frame; nothing
// (not even reading the clock) without a profiler.
class PartTimer {
 public:
  PartTimer(FrameProfiler* profiler, FramePart part) : profiler_(profiler), part_(part) {
    if (profiler_) start_ = std::chrono::steady_clock::now();
  }
  ~PartTimer() {
    if (profiler_) profiler_->add(part_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
  }
  PartTimer(const PartTimer&) = delete;
  PartTimer& operator=(const PartTimer&) = delete;

 private:
  FrameProfiler* profiler_;
  FramePart part_;
  std::chrono::steady_clock::time_point start_{};
};

}  // namespace ch
