// The cost of one frame of the first kingdom while the hero pays at a pad with all three
// payment flights in the air.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "building/unlocker.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/script_input_source.h"
#include "platform/prefs/preference_store.h"
#include "support/scenario.h"

namespace {

void PayingFrame(benchmark::State& state) {
  auto runtime = ch::test::makeRuntime();  // in memory: the benchmark measures the frame, not the disk
  auto& store = runtime->service<ch::PreferenceStore>();
  // Deep pockets, so payment never runs out while the frames are measured.
  store.setInt("coin", 1 << 30);
  store.setInt("wood", 1 << 30);
  store.setInt("rock", 1 << 30);
  auto scene = ch::SceneLoader::load("scenes/meadow.json", runtime, 7);
  ch::SceneObject* padObj = scene->findPath("Kingdom/Factory Pad");
  auto* pad = padObj->getComponent<unlocker>();
  // A price that lasts: the pad keeps paying and the flights keep cycling.
  pad->neededcoin = pad->neededwood = pad->neededrock = 1 << 30;
  scene->runFrames(1);
  scene->findPath("Hero")->setPosition(padObj->position());
  // The finger stays still on the screen: the hero stands on the pad, as it does while it pays.
  scene->system<ch::Input>().setSource(std::make_shared<ch::ScriptInputSource>("[]", "bench"));
  scene->runFrames(300);  // past the 3.5 s release, so every token is in the air
  if (!pad->counton || !pad->coincounter->activeSelf() || !pad->woodcounter->activeSelf() || !pad->rockcounter->activeSelf())
    state.SkipWithError("the pad is not paying with all three flights");
  for (auto _ : state) scene->step(1.0 / 60.0);
  state.counters["coins_left"] = static_cast<double>(pad->neededcoin);
  scene.reset();
}
BENCHMARK(PayingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
