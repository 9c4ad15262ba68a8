// The window loop's pacing: deadlines a fixed period apart, late wake-ups made up in the next
// frame, and a fresh start after a stall.  Driven with made-up times, so nothing sleeps.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/app/frame_pacer.h"

namespace {

using Clock = ch::FramePacer::Clock;
using std::chrono::microseconds;

microseconds since(Clock::time_point t0, Clock::time_point t) { return std::chrono::duration_cast<microseconds>(t - t0); }

TEST(FramePacer, DeadlinesStayOnePeriodApartWhateverTheWakeUpsOvershoot) {
  ch::FramePacer pacer;
  const Clock::time_point t0 = Clock::now();
  Clock::time_point now = t0;
  Clock::time_point first = pacer.next(now, 60);
  // Each frame's work takes 14 ms and every wake-up is up to 0.9 ms late.
  const std::vector<int> lateness = {300, 900, 0, 600, 850, 100, 700, 400, 50, 900};
  Clock::time_point due = first;
  for (int late : lateness) {
    now = due + microseconds(late) + microseconds(14000);
    due = pacer.next(now, 60);
  }
  // Ten periods of 1/60 s after the first deadline, to the microsecond: nothing added up.
  EXPECT_NEAR(static_cast<double>(since(first, due).count()), 10 * 1e6 / 60, 1.0);
}

TEST(FramePacer, AFrameThatRunsLateIsMadeUpByTheNext) {
  ch::FramePacer pacer;
  const Clock::time_point t0 = Clock::now();
  const Clock::time_point first = pacer.next(t0, 60);
  // 20 ms of work: the next deadline (16.7 ms) has passed, but the one after stays on time.
  const Clock::time_point second = pacer.next(first + microseconds(20000), 60);
  EXPECT_NEAR(static_cast<double>(since(first, second).count()), 1e6 / 60, 1.0);
  const Clock::time_point third = pacer.next(first + microseconds(22000), 60);
  EXPECT_NEAR(static_cast<double>(since(first, third).count()), 2e6 / 60, 1.0);
}

TEST(FramePacer, AHiccupOfTwoFramesIsMadeUpWithoutWaiting) {
  ch::FramePacer pacer;
  const Clock::time_point t0 = Clock::now();
  const Clock::time_point first = pacer.next(t0, 60);
  // 40 ms lost: the next two deadlines have passed already (no wait), the third is on time.
  const Clock::time_point late = first + microseconds(40000);
  EXPECT_LT(pacer.next(late, 60), late);
  EXPECT_LT(pacer.next(late + microseconds(1000), 60), late);
  EXPECT_NEAR(static_cast<double>(since(first, pacer.next(late + microseconds(2000), 60)).count()), 3e6 / 60, 1.0);
}

TEST(FramePacer, AStallStartsTheDeadlinesAgainFromNow) {
  ch::FramePacer pacer;
  const Clock::time_point t0 = Clock::now();
  const Clock::time_point first = pacer.next(t0, 60);
  const Clock::time_point after = first + microseconds(250000);  // a quarter-second stall
  EXPECT_EQ(pacer.next(after, 60), after) << "no burst of frames to catch up";
  EXPECT_NEAR(static_cast<double>(since(after, pacer.next(after + microseconds(5000), 60)).count()), 1e6 / 60, 1.0);
}

TEST(FramePacer, ANewRateStartsFromNow) {
  ch::FramePacer pacer;
  const Clock::time_point t0 = Clock::now();
  pacer.next(t0, 60);
  const Clock::time_point later = t0 + microseconds(5000);
  EXPECT_EQ(pacer.next(later, 30), later);
  EXPECT_NEAR(static_cast<double>(since(later, pacer.next(later + microseconds(1000), 30)).count()), 1e6 / 30, 1.0);
}

}  // namespace
