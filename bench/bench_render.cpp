// Frames per second of whole frames (scene step, 3D drawing with shadows, interface, swap)
// at 1280 x 720 in a hidden window, with the draw calls and triangles of a frame: run it
// under xvfb-run with Mesa's software renderer
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench_render
// The full kingdom is the late game: every zone open, every building raised, an army hired.
// Shadows are as the renderer picks them for the device (low under a software renderer);
// the ...Shadows cases ask for each quality.  For a figure that other work on the machine
// moves less, pin the run to two cores with two rasterizer threads, as on a small phone:
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a ... build-release/bench_render --benchmark_filter=FullKingdom
// and run an older build's bench_render the same way beside it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/scene_loader.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/render/gl_renderer.h"
#include "support/full_kingdom.h"
#include "support/scenario.h"

namespace {

void drawScene(benchmark::State& state, const std::function<std::unique_ptr<ch::Scene>()>& load, int width = 1280,
               int height = 720, std::optional<ch::ShadowQuality> shadows = std::nullopt) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return;
  }
  std::unique_ptr<ch::Scene> scene = load();
  ch::GlRenderer renderer;
  if (shadows) renderer.setShadowQuality(*shadows);
  renderer.create(width, height, "bench", false);
  state.SetLabel(std::string("shadows ") + ch::shadowQualityName(renderer.shadowQuality()));
  renderer.setVsync(false);
  for (int i = 0; i < 3; ++i) {  // meshes uploaded, shaders warm
    scene->step(1.0 / 60);
    renderer.draw(*scene);
    renderer.finish();
  }
  long long drawCalls = 0, triangles = 0;
  for (auto _ : state) {
    scene->step(1.0 / 60);
    renderer.draw(*scene);
    renderer.swap();
    renderer.finish();
    drawCalls += renderer.drawCalls();
    triangles += renderer.triangles();
  }
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["meshes"] = renderer.drawnMeshes();
  state.counters["draw_calls"] = static_cast<double>(drawCalls) / frames;
  state.counters["triangles"] = static_cast<double>(triangles) / frames;
}

// The scene the game starts on (the build list's first).
void BM_DefaultScene(benchmark::State& state) {
  drawScene(state, [] { return ch::SceneLoader::loadIndex(0, ch::test::makeRuntime()); });
}
void BM_GalleryScene(benchmark::State& state) {
  drawScene(state, [] { return ch::SceneLoader::load("scenes/gallery.json", ch::test::makeRuntime()); });
}
void BM_FullKingdom(benchmark::State& state) {
  drawScene(state, [] { return ch::test::loadFullKingdom(); });
}
// The same, held upright (720 x 1280): the camera pulls back, so more of the kingdom shows.
void BM_FullKingdomPortrait(benchmark::State& state) {
  drawScene(
      state, [] { return ch::test::loadFullKingdom(720, 1280); }, 720, 1280);
}
// The full kingdom with each shadow quality asked for (0 low, 1 medium, 2 high).
void BM_FullKingdomShadows(benchmark::State& state) {
  drawScene(
      state, [] { return ch::test::loadFullKingdom(); }, 1280, 720, static_cast<ch::ShadowQuality>(state.range(0)));
}
BENCHMARK(BM_DefaultScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GalleryScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FullKingdom)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FullKingdomPortrait)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FullKingdomShadows)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
