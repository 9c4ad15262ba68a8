// Frames per second of whole frames (scene step, 3D drawing with shadows, interface, swap)
// at 1280 x 720 in a hidden window: run it under xvfb-run with Mesa's software renderer
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench_render
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "support/scenario.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/render/gl_renderer.h"

namespace {

void drawScene(benchmark::State& state, const std::function<std::unique_ptr<ch::Scene>()>& load) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return;
  }
  std::unique_ptr<ch::Scene> scene = load();
  ch::GlRenderer renderer;
  renderer.create(1280, 720, "bench", false);
  renderer.setVsync(false);
  for (int i = 0; i < 3; ++i) {  // meshes uploaded, shaders warm
    scene->step(1.0 / 60);
    renderer.draw(*scene);
    renderer.finish();
  }
  for (auto _ : state) {
    scene->step(1.0 / 60);
    renderer.draw(*scene);
    renderer.swap();
    renderer.finish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["meshes"] = renderer.drawnMeshes();
}

// The scene the game starts on (the build list's first).
void BM_DefaultScene(benchmark::State& state) {
  drawScene(state, [] { return ch::SceneLoader::loadIndex(0, ch::test::makeRuntime()); });
}
void BM_GalleryScene(benchmark::State& state) {
  drawScene(state, [] { return ch::SceneLoader::load("scenes/gallery.json", ch::test::makeRuntime()); });
}
BENCHMARK(BM_DefaultScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GalleryScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
