// The window loop's pacing: the meadow in a real window with the frame-rate cap at 60, as
// the game runs it (input, scene step, drawing, swap, pacing).  "frames_in_10s" is how many
// frames 10 s of this loop shows (60 a second is 600); "fps" the same per second.  Needs a
// display; under Xvfb with Mesa's software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build-rel/bench_pacing
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/app/game_loop.h"
#include "platform/app/options.h"
#include "support/scenario.h"

namespace {

void runLoop(benchmark::State& state, const std::string& scene) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return;
  }
  ch::Options options;
  options.scene = scene;
  // 600 intervals after the first frame shown, plus one to warm up (a second in a brief run).
  options.frames = ch::test::briefBenchmarkRun() ? 61 : 661;
  options.quiet = true;
  options.width = static_cast<int>(state.range(0));
  options.height = options.width * 9 / 16;
  double fps = 0;
  for (auto _ : state) {
    // A runtime of its own with every type, its progress in memory: no save files.
    ch::GameLoop loop(options, ch::GameHooks{}, ch::test::makeRuntime());
    if (loop.run() != 0) {
      state.SkipWithError("the game loop failed");
      return;
    }
    fps = static_cast<double>(loop.framesShown() - 1) / loop.showingSeconds();
  }
  state.counters["fps"] = fps;
  state.counters["frames_in_10s"] = fps * 10.0;
}
// Arg: window width (height 9/16 of it).
void BM_WindowLoopPacing(benchmark::State& state) { runLoop(state, "scenes/meadow.json"); }
BENCHMARK(BM_WindowLoopPacing)->Arg(1280)->Arg(320)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
// A scene of two meshes in a small window: a frame's work far inside the budget even on a
// busy machine, so the figure is the pacing's own.
void BM_WindowLoopPacingLightScene(benchmark::State& state) {
  runLoop(state, CROWNHOLD_ASSET_DIR "/../tests/fixtures/scenes/render_box.json");
}
BENCHMARK(BM_WindowLoopPacingLightScene)->Arg(320)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
