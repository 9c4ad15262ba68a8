// The grown kingdom: every zone open, every building raised, an army of each kind and the
// last camp's wave on its way in; whole headless frames (no drawing), with the median and the
// worst frame of a minute of play.  The minute is played three times from the same start (the
// frames are the same each time) and each frame counts at its quickest, so a frame the machine
// took away from us (another program, the scheduler) does not pass for the game's own worst;
// the worst of any one run is shown beside it.  And the bot's whole road: game seconds played
// per real second from a new game on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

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
