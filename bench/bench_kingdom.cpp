// The grown kingdom: every zone open, every building raised, an army of each kind and the
// last camp's wave on its way in; whole headless frames (no drawing), with the median and the
// worst frame of a minute of play.  The minute is played three times from the same start (the
// frames are the same each time) and each frame counts at its quickest, so a frame the machine
// took away from us (another program, the scheduler) does not pass for the game's own worst;
// the worst of any one run is shown beside it.  Ten minutes of the late game as the headless
// game loop plays it, saves on disk included, as a histogram of frame times.  And the bot's
// whole road: game seconds played per real second from a new game on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "bench_clock.h"
#include "bot/player_bot.h"
#include "platform/core/scene.h"
#include "support/full_kingdom.h"
#include "support/scenario.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The test command runs every benchmark once, briefly (CROWNHOLD_BENCH_BRIEF): a tenth.
bool brief() { return std::getenv("CROWNHOLD_BENCH_BRIEF") != nullptr; }

// Every frame's time over one minute of play from the grown kingdom's start.
std::vector<double> playAMinute(int frames) {
  auto scene = ch::test::loadFullKingdom();
  // Every group of the last camp out at once.
  if (ch::SceneObject* camp = scene->findPath("Kingdom/Spawners/Spawner 7"))
    for (ch::SceneObject* group : camp->children())
      if (group->name().rfind("Group", 0) == 0) group->setActive(true);
  std::vector<double> ms;
  ms.reserve(frames);
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    scene->step(kFrame);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return ms;
}

void BM_FullKingdomWaveFrame(benchmark::State& state) {
  const int frames = brief() ? 360 : 3600, runs = brief() ? 1 : 3;
  std::vector<double> quickest;
  double worstOfAnyRun = 0;
  for (auto _ : state) {
    quickest.assign(frames, std::numeric_limits<double>::infinity());
    for (int r = 0; r < runs; ++r) {
      const std::vector<double> ms = playAMinute(frames);
      for (int i = 0; i < frames; ++i) quickest[i] = std::min(quickest[i], ms[i]);
      worstOfAnyRun = std::max(worstOfAnyRun, *std::max_element(ms.begin(), ms.end()));
    }
  }
  const auto worst = std::max_element(quickest.begin(), quickest.end());
  state.counters["worst_frame_at"] = static_cast<double>(worst - quickest.begin());
  state.counters["worst_frame_ms"] = *worst;
  state.counters["worst_of_any_run_ms"] = worstOfAnyRun;
  std::sort(quickest.begin(), quickest.end());
  state.counters["median_frame_ms"] = quickest[quickest.size() / 2];
}
BENCHMARK(BM_FullKingdomWaveFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

using ch::bench::threadMs;
using ch::bench::threadSwitches;

// Ten minutes of game time in the late game, each frame as the headless game loop runs it: the
// scene's step, then the store's tick, which hands the progress to its writer thread about once
// a second of game time (on disk, in a directory of the run's own).  The bot plays: it walks,
// works, pays and fights the waves the camps send.  Printed: how many frames took how long
// (wall clock), and the worst frame by wall clock and by this thread's processor time (what
// the frame itself cost, whatever else the machine was running); of the frames over 1.5 ms,
// how many the thread spent all on the processor (never switched out).
void BM_LateGameTenMinutes(benchmark::State& state) {
  const int frames = brief() ? 600 : 36000;
  const double edges[] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 4.0};
  constexpr int kBins = 8;
  long bins[kBins] = {};
  double worstWall = 0, worstCpu = 0, sum = 0;
  long over = 0, overCpu = 0, overRunning = 0;
  uint64_t writes = 0;
  for (auto _ : state) {
    ch::test::Scenario run(ch::test::Scenario::Options{1, "bench-late", false});
    ch::test::setLateGameProgress(run.store());
    run.start("scenes/meadow.json");
    run.playerBot();
    for (int i = 0; i < frames; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      const double c0 = threadMs();
      const long p0 = threadSwitches();
      run.step();
      run.store().tick(run.scene().time());
      const double cpu = threadMs() - c0;
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      int b = 0;
      while (b < kBins - 1 && ms >= edges[b]) ++b;
      ++bins[b];
      worstWall = std::max(worstWall, ms);
      worstCpu = std::max(worstCpu, cpu);
      over += ms > 1.5 ? 1 : 0;
      overRunning += ms > 1.5 && threadSwitches() == p0 ? 1 : 0;
      overCpu += cpu > 1.5 ? 1 : 0;
      sum += ms;
    }
    writes = run.store().writeCount();
  }
  std::printf("late game, %d frames: wall ms per frame\n", frames);
  for (int b = 0; b < kBins; ++b) {
    if (b == 0) std::printf("  below %.2f", edges[0]);
    else if (b == kBins - 1) std::printf("  %.2f and over", edges[b - 1]);
    else std::printf("  %.2f - %.2f", edges[b - 1], edges[b]);
    std::printf(": %ld\n", bins[b]);
  }
  std::printf("  worst %.3f ms (processor time %.3f ms), mean %.3f ms\n", worstWall, worstCpu, sum / frames);
  std::printf("  over 1.5 ms: %ld (%ld never switched out), by processor time %ld; %llu saves written\n", over, overRunning,
              overCpu, static_cast<unsigned long long>(writes));
  state.counters["worst_frame_ms"] = worstWall;
  state.counters["worst_frame_cpu_ms"] = worstCpu;
  state.counters["mean_frame_ms"] = sum / frames;
  state.counters["frames_over_1_5ms"] = static_cast<double>(over);
  state.counters["frames_over_1_5ms_cpu"] = static_cast<double>(overCpu);
  state.counters["frames_over_1_5ms_not_switched_out"] = static_cast<double>(overRunning);
  state.counters["saves"] = static_cast<double>(writes);
}
BENCHMARK(BM_LateGameTenMinutes)->Unit(benchmark::kSecond)->Iterations(1);

// Game time over real time while the bot plays a new game (as `crownhold --bot --headless`).
void BM_BotRoad(benchmark::State& state) {
  const double gameSeconds = static_cast<double>(state.range(0)) / (brief() ? 10.0 : 1.0);
  double speed = 0;
  for (auto _ : state) {
    ch::test::Scenario run(ch::test::Scenario::Options{1, "bench-road", false});
    run.start("scenes/meadow.json");
    const auto t0 = std::chrono::steady_clock::now();
    run.playUntil([] { return false; }, gameSeconds);
    speed = gameSeconds / std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["times_real_time"] = speed;
}
BENCHMARK(BM_BotRoad)->Arg(600)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
