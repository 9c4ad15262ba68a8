#pragma once
// Paces the window loop to the target frame rate against fixed deadlines: each frame is due
// one period after the last one's deadline, not one period after the last frame ended, so a
// sleep that wakes late (they all do, a little) is made up in the next frame instead of
// adding up, and a frame or two lost to a hiccup are made up by the next ones going without
// a wait.  A stall (a tenth of a second or more: a window drag, a slow load) starts the
// deadlines again from now rather than rushing frames to catch up.
#include <chrono>

namespace ch {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // The deadline of the frame about to be shown, reached at `now` with `rate` frames a
  // second (rate above 0).  Pure bookkeeping, for the loop and for tests.
  Clock::time_point next(Clock::time_point now, int rate);
  // Waits for the next deadline: sleeps most of the way, then yields the last moments so the
  // wake-up lands on it.  With rate 0 or less it does not wait.
  void wait(int rate);

 private:
  Clock::time_point deadline_{};
  int rate_ = 0;
};

}  // namespace ch
