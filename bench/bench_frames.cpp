// Whole headless frames of the kingdom (the game's own scene, no drawing): the meadow at
// rest, and 1,000 wood pickups reaching the hero together: the last frame of their flight,
// the frame in which they all arrive and go back to their pool, and the frame after it
// (where deferred physics work would land).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "economy/pickup.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/scene.h"
#include "support/scenario.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// On a runtime of its own, with the progress in memory: the benchmark measures the frame, not the disk.
std::unique_ptr<ch::Scene> loadMeadow() { return ch::SceneLoader::load("scenes/meadow.json", ch::test::makeRuntime(), 7); }

void BM_MeadowFrame(benchmark::State& state) {
  auto scene = loadMeadow();
  scene->runFrames(120);  // started, settled
  for (auto _ : state) scene->step(kFrame);
  scene.reset();
}
BENCHMARK(BM_MeadowFrame)->Unit(benchmark::kMicrosecond);

void BM_ReturnThousandPickups(benchmark::State& state) {
  auto scene = loadMeadow();
  scene->runFrames(2);
  ch::SceneObject* hero = scene->findPath("Hero");
  // A pool of 1,000 wood pickups laid out on a grid beside the hero, as a tree's pool is.
  ch::SceneObject* pool = scene->createObject("Pool");
  pool->setPosition(hero->position() + ch::Vec3(8.f, 0.f, 8.f));
  std::vector<ch::SceneObject*> pickups;
  for (int i = 0; i < 1000; ++i) {
    const ch::Vec3 at(static_cast<float>(i % 32) * 0.7f - 11.f, 0.4f + static_cast<float>(i / 512) * 0.5f,
                      static_cast<float>((i / 32) % 16) * 0.7f - 5.f);
    pickups.push_back(&ch::SceneLoader::instantiate(*scene, "wood_pickup", pool, at));
  }
  double flightMs = 0, returnMs = 0, afterMs = 0;
  int returned = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (ch::SceneObject* o : pickups) {
      o->getComponent<pickup>()->player = hero;
      o->setActive(true);
    }
    // Burst, lie on the ground, start the flight.
    scene->run(pickup::burstDelay + pickup::groundTime + 0.1);
    // Everyone a little way short of the point they fly to, from all sides: one more frame
    // of flight, then they all arrive in the same frame.
    const ch::Vec3 aim = hero->position() + ch::Vec3(0.f, 1.f, 0.f);
    for (size_t i = 0; i < pickups.size(); ++i) {
      const float a = static_cast<float>(i) * 2.39996f;
      pickups[i]->setPosition(aim + ch::Vec3(std::cos(a), 0.f, std::sin(a)) * 0.25f);
    }
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    scene->step(kFrame);
    auto t1 = std::chrono::steady_clock::now();
    scene->step(kFrame);
    auto t2 = std::chrono::steady_clock::now();
    scene->step(kFrame);
    auto t3 = std::chrono::steady_clock::now();
    flightMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    returnMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    afterMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
    state.PauseTiming();
    for (ch::SceneObject* o : pickups) returned += o->activeSelf() ? 0 : 1;
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["flight_frame_ms"] = flightMs / n;
  state.counters["return_frame_ms"] = returnMs / n;
  state.counters["next_frame_ms"] = afterMs / n;
  state.counters["returned"] = returned / n;
  scene.reset();
}
BENCHMARK(BM_ReturnThousandPickups)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
