#include "platform/app/frame_pacer.h"

#include <thread>

namespace ch {

namespace {
// The sleep is cut this much short and the rest is yielded away: sleeps overshoot.
constexpr auto kSpinMargin = std::chrono::microseconds(700);
// Further behind than this (the loop's longest frame step too) is a stall, not a hiccup.
constexpr auto kStall = std::chrono::milliseconds(100);
}  // namespace

FramePacer::Clock::time_point FramePacer::next(Clock::time_point now, int rate) {
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  if (rate != rate_) {  // the first frame, or a new rate: start from now
    rate_ = rate;
    deadline_ = now;
    return deadline_;
  }
  deadline_ += period;
  // A hiccup of a frame or two is made up by the next frames going at once; after a stall
  // the deadlines start again from now.
  if (now - deadline_ > kStall) deadline_ = now;
  return deadline_;
}

void FramePacer::wait(int rate) {
  if (rate <= 0) {
    rate_ = 0;
    return;
  }
  const Clock::time_point due = next(Clock::now(), rate);
  if (Clock::now() + kSpinMargin < due) std::this_thread::sleep_until(due - kSpinMargin);
  while (Clock::now() < due) std::this_thread::yield();
}

}  // namespace ch
