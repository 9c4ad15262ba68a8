#pragma once
// Clocks for benchmarks that time single frames on a shared machine.
#include <sys/resource.h>
#include <time.h>

namespace ch::bench {

// This thread's processor time in milliseconds: a frame's own cost, whatever else the machine runs.
inline double threadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Times this thread left the processor: made to give way to another program (a busy machine),
// or waiting of its own (a lock, the disk).
inline long threadSwitches() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_nivcsw + u.ru_nvcsw;
}

}  // namespace ch::bench
