// What the developer windows cost a headless frame of the kingdom: closed (they must cost
// nothing: compare with bench_frames' BM_MeadowFrame of a build without them), open (each
// frame measured for the frame-time graph), and with the debug layers gathered.
#include <benchmark/benchmark.h>

#include <memory>

#include "game_debug_layers.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/debug/debug_layers.h"
#include "platform/debug/dev_tools.h"
#include "support/scenario.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Meadow {
  std::shared_ptr<ch::Runtime> runtime = ch::test::makeRuntime();
  std::unique_ptr<ch::Scene> scene = ch::SceneLoader::load("scenes/meadow.json", runtime, 7);
  ch::DevTools dev{runtime, [] {
                     ch::DevTools::Options o;
                     o.extraLayers = gameDebugLayers();
                     return o;
                   }()};
  Meadow() { scene->runFrames(120); }
};

void BM_MeadowFrameWindowsClosed(benchmark::State& state) {
  Meadow m;
  for (auto _ : state) m.scene->step(kFrame);
}
BENCHMARK(BM_MeadowFrameWindowsClosed)->Unit(benchmark::kMicrosecond);

void BM_MeadowFrameWindowsOpen(benchmark::State& state) {
  Meadow m;
  m.dev.setOpen(true);
  for (auto _ : state) m.scene->step(kFrame);
}
BENCHMARK(BM_MeadowFrameWindowsOpen)->Unit(benchmark::kMicrosecond);

// Gathering every layer's lines once (what a drawn frame adds with all of them on).
void BM_GatherEveryDebugLayer(benchmark::State& state) {
  Meadow m;
  for (auto& l : m.dev.layers()) l.on = true;
  ch::DebugLines lines;
  for (auto _ : state) {
    lines.clear();
    ch::gatherDebugLines(*m.scene, m.dev.layers(), lines);
    benchmark::DoNotOptimize(lines.lines().data());
  }
  state.counters["lines"] = static_cast<double>(lines.lines().size());
}
BENCHMARK(BM_GatherEveryDebugLayer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
