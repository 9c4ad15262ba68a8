// The player bot: how long its look-and-decide takes in a frame of the kingdom (goal: a median
// of 50 µs or less), and how fast it plays a new game headless against real time (goal: 200
// times or more).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bot/player_bot.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "support/scenario.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times every frame's decision of the bot it wraps.
class TimedBot : public ch::InputSource {
 public:
  void attach(ch::Scene& scene) override { bot.attach(scene); }
  ch::InputState sample(uint64_t frame, double time) override {
    const auto t0 = Clock::now();
    ch::InputState s = bot.sample(frame, time);
    last = std::chrono::duration<double>(Clock::now() - t0).count();
    return s;
  }
  bot::PlayerBot bot;
  double last = 0;
};

std::unique_ptr<ch::Scene> newGame() { return ch::SceneLoader::load("scenes/meadow.json", ch::test::makeRuntime(), 1); }

// One decision a frame, over the first ten minutes of a new game (the tutorial, then
// building): each iteration is one frame, timed over the bot's part alone.
void BM_BotDecisionPerFrame(benchmark::State& state) {
  auto scene = newGame();
  auto timed = std::make_shared<TimedBot>();
  scene->system<ch::Input>().setSource(timed);
  std::vector<double> times;
  times.reserve(36000);
  for (auto _ : state) {
    if (scene->time() > 600.0) {
      state.PauseTiming();
      scene = newGame();
      timed = std::make_shared<TimedBot>();
      scene->system<ch::Input>().setSource(timed);
      state.ResumeTiming();
    }
    scene->step(1.0 / 60.0);
    state.SetIterationTime(timed->last);
    times.push_back(timed->last);
  }
  std::sort(times.begin(), times.end());
  if (!times.empty()) {
    state.counters["median_us"] = times[times.size() / 2] * 1e6;
    state.counters["p99_us"] = times[times.size() * 99 / 100] * 1e6;
  }
}
BENCHMARK(BM_BotDecisionPerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Five minutes of game time from a new game (half a minute in the test command's brief run),
// the bot playing: game seconds per wall second.
void BM_BotPlaySpeed(benchmark::State& state) {
  const double seconds = std::getenv("CROWNHOLD_BENCH_BRIEF") ? 30.0 : 300.0;
  double game = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = newGame();
    scene->system<ch::Input>().setSource(std::make_shared<bot::PlayerBot>());
    state.ResumeTiming();
    const auto t0 = Clock::now();
    scene->run(seconds);
    wall += std::chrono::duration<double>(Clock::now() - t0).count();
    game += scene->time();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
}
BENCHMARK(BM_BotPlaySpeed)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
