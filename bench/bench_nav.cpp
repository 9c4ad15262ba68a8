// Navigation costs on a 100 x 100 kingdom with a grid of buildings: one crowd update with
// 300 agents crossing the mesh, and one full bake (what raising a building costs today).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/navigation.h"

using namespace ch;

namespace {

struct Kingdom {
  Scene scene{3};
  std::vector<NavAgent*> agents;
  std::vector<Vec3> goals;

  Kingdom() {
    auto* ground = scene.createObject("Ground")->addComponent<NavSurface>();
    ground->size = Vec3(100.f, 0.f, 100.f);
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) {
        SceneObject* b = scene.createObject("Building" + std::to_string(i * 5 + j));
        b->setPosition(Vec3(-32.f + 16.f * static_cast<float>(i), 1.5f, -32.f + 16.f * static_cast<float>(j)));
        b->setRotation(euler(0.f, 15.f * static_cast<float>(i + j), 0.f));
        b->addComponent<NavObstacle>()->size = Vec3(5.f, 3.f, 4.f);
      }
    scene.notifySceneLoaded();
  }
  void addCrossers(int count) {
    for (int i = 0; i < count; ++i) {
      const bool west = i % 2 == 0;
      const float z = -45.f + 90.f * static_cast<float>(i / 2) / static_cast<float>(count / 2);
      SceneObject* o = scene.createObject("Agent" + std::to_string(i));
      o->setPosition(Vec3(west ? -46.f : 46.f, 0.f, z));
      NavAgent* a = o->addComponent<NavAgent>();
      agents.push_back(a);
      goals.push_back(Vec3(west ? 46.f : -46.f, 0.f, -z));
      a->setDestination(goals.back());
    }
  }
  // Arrived agents turn back, so the crowd keeps crossing.
  void turnBack() {
    for (size_t i = 0; i < agents.size(); ++i)
      if (agents[i]->arrived()) {
        goals[i] = Vec3(-goals[i].x, 0.f, -goals[i].z);
        agents[i]->setDestination(goals[i]);
      }
  }
};

void BM_CrowdUpdate300(benchmark::State& state) {
  Kingdom k;
  k.addCrossers(300);
  Navigation& nav = k.scene.system<Navigation>();
  for (int i = 0; i < 120; ++i) nav.frameStep(1.f / 60.f);  // into the crossing
  for (auto _ : state) {
    nav.frameStep(1.f / 60.f);
    state.PauseTiming();
    k.turnBack();
    state.ResumeTiming();
  }
  state.counters["agents"] = static_cast<double>(nav.agentsInCrowd());
}
BENCHMARK(BM_CrowdUpdate300)->Unit(benchmark::kMicrosecond);

void BM_BakeKingdom(benchmark::State& state) {
  Kingdom k;
  Navigation& nav = k.scene.system<Navigation>();
  for (auto _ : state) nav.bake();
  state.counters["polygons"] = nav.bakeStats().polygons;
  state.counters["cells"] = static_cast<double>(nav.bakeStats().gridWidth) * nav.bakeStats().gridHeight;
}
BENCHMARK(BM_BakeKingdom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
