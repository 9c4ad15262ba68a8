// Navigation costs on a 100 x 100 kingdom with a grid of buildings:
//   - one crowd update with 300 agents crossing the mesh, and the same update in bare
//     DetourCrowd on the same mesh;
//   - the worst frame while a building is raised across the way of 100 walking agents (the
//     tiles it touches are rebuilt a few per frame);
//   - one full bake (what every raised building cost before the mesh was tiled);
//   - loading the meadow, the playable kingdom, with its bake.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_clock.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/navigation.h"
#include "platform/prefs/preference_store.h"
#include "support/scenario.h"

using namespace ch;

namespace {

constexpr float kFrame = 1.f / 60.f;

using ch::bench::threadMs;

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
  static Vec3 start(int i, int count) {
    const bool west = i % 2 == 0;
    const float z = -45.f + 90.f * static_cast<float>(i / 2) / static_cast<float>(count / 2);
    return Vec3(west ? -46.f : 46.f, 0.f, z);
  }
  void addCrossers(int count) {
    for (int i = 0; i < count; ++i) {
      const Vec3 from = start(i, count);
      SceneObject* o = scene.createObject("Agent" + std::to_string(i));
      o->setPosition(from);
      NavAgent* a = o->addComponent<NavAgent>();
      agents.push_back(a);
      goals.push_back(Vec3(-from.x, 0.f, -from.z));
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
  for (int i = 0; i < 120; ++i) nav.frameStep(kFrame);  // into the crossing
  for (auto _ : state) {
    nav.frameStep(kFrame);
    state.PauseTiming();
    k.turnBack();
    state.ResumeTiming();
  }
  state.counters["agents"] = static_cast<double>(nav.agentsInCrowd());
}
BENCHMARK(BM_CrowdUpdate300)->Unit(benchmark::kMicrosecond);

// The same crossing in DetourCrowd alone, with the agent parameters the Navigation gives.
void BM_RawDetourCrowdUpdate300(benchmark::State& state) {
  Kingdom k;
  Navigation& nav = k.scene.system<Navigation>();
  dtNavMesh* mesh = nav.detourMesh();
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(300, 1.f, mesh);
  dtObstacleAvoidanceParams ap = *crowd->getObstacleAvoidanceParams(0);
  ap.velBias = 0.5f;
  ap.adaptiveDivs = 7;
  ap.adaptiveRings = 2;
  ap.adaptiveDepth = 3;
  crowd->setObstacleAvoidanceParams(0, &ap);
  const dtNavMeshQuery* query = crowd->getNavMeshQuery();
  const dtQueryFilter* filter = crowd->getFilter(0);
  const float ext[3] = {4.f, 4.f, 4.f};
  std::vector<Vec3> goals;
  auto send = [&](int idx, const Vec3& goal) {
    dtPolyRef ref = 0;
    float p[3];
    query->findNearestPoly(&goal.x, ext, filter, &ref, p);
    crowd->requestMoveTarget(idx, ref, p);
  };
  for (int i = 0; i < 300; ++i) {
    Vec3 from = Kingdom::start(i, 300);
    dtPolyRef ref = 0;
    float p[3];
    query->findNearestPoly(&from.x, ext, filter, &ref, p);
    dtCrowdAgentParams ps{};
    ps.radius = 0.5f;
    ps.height = 2.f;
    ps.maxAcceleration = 8.f;
    ps.maxSpeed = 3.5f;
    ps.collisionQueryRange = ps.radius * 12.f;
    ps.pathOptimizationRange = ps.radius * 30.f;
    ps.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                     DT_CROWD_SEPARATION;
    ps.separationWeight = 2.f;
    crowd->addAgent(p, &ps);
    goals.push_back(Vec3(-from.x, 0.f, -from.z));
    send(i, goals.back());
  }
  for (int i = 0; i < 120; ++i) crowd->update(kFrame, nullptr);
  for (auto _ : state) {
    crowd->update(kFrame, nullptr);
    state.PauseTiming();
    for (int i = 0; i < 300; ++i) {
      const dtCrowdAgent* ag = crowd->getAgent(i);
      if (dtVdist2DSqr(ag->npos, &goals[static_cast<size_t>(i)].x) < 0.25f) {
        goals[static_cast<size_t>(i)] = Vec3(-goals[static_cast<size_t>(i)].x, 0.f, -goals[static_cast<size_t>(i)].z);
        send(i, goals[static_cast<size_t>(i)]);
      }
    }
    state.ResumeTiming();
  }
  dtFreeCrowd(crowd);
}
BENCHMARK(BM_RawDetourCrowdUpdate300)->Unit(benchmark::kMicrosecond);

// Each iteration raises a 6 x 6 building in the middle of 100 or 300 agents (the argument)
// walking across its place and reports the worst frame until the mesh shows it and every
// agent has re-planned.
void BM_RaiseBuildingWorstFrame(benchmark::State& state) {
  double worstAll = 0.0, worstCpu = 0.0, sum = 0.0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto k = std::make_unique<Kingdom>();
    const int walkers = static_cast<int>(state.range(0));
    for (int i = 0; i < walkers; ++i) {
      SceneObject* o = k->scene.createObject("Walker" + std::to_string(i));
      const float z = -8.f + 16.f * static_cast<float>(i / 2) / static_cast<float>(walkers / 2);
      o->setPosition(Vec3(i % 2 ? -30.f : 30.f, 0.f, z));
      NavAgent* a = o->addComponent<NavAgent>();
      a->setDestination(Vec3(i % 2 ? 30.f : -30.f, 0.f, z));
    }
    for (int i = 0; i < 60 * 6; ++i) k->scene.step(kFrame);  // the crowd reaches the middle
    SceneObject* house = k->scene.createObject("Raised");
    house->setPosition(Vec3(0.f, 1.5f, 0.f));
    house->addComponent<NavObstacle>()->size = Vec3(6.f, 3.f, 6.f);
    state.ResumeTiming();
    double worst = 0.0;
    for (int i = 0; i < 30; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      const double c0 = threadMs();
      k->scene.step(kFrame);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      worstCpu = std::max(worstCpu, threadMs() - c0);
      worst = std::max(worst, ms);
      sum += ms;
      ++frames;
    }
    worstAll = std::max(worstAll, worst);
    state.PauseTiming();
    if (!k->scene.system<Navigation>().upToDate()) state.SkipWithError("the building is not cut out after 30 frames");
    k.reset();
    state.ResumeTiming();
  }
  state.counters["worst_frame_ms"] = worstAll;
  state.counters["worst_frame_cpu_ms"] = worstCpu;
  state.counters["mean_frame_ms"] = frames ? sum / frames : 0.0;
}
BENCHMARK(BM_RaiseBuildingWorstFrame)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BakeKingdom(benchmark::State& state) {
  Kingdom k;
  Navigation& nav = k.scene.system<Navigation>();
  for (auto _ : state) nav.bake();
  state.counters["polygons"] = nav.bakeStats().polygons;
  state.counters["tiles"] = nav.bakeStats().tiles;
  state.counters["cells"] = static_cast<double>(nav.bakeStats().gridWidth) * nav.bakeStats().gridHeight;
}
BENCHMARK(BM_BakeKingdom)->Unit(benchmark::kMillisecond);

// The playable kingdom from its file, with the bake that runs when it has loaded.
void BM_LoadMeadowWithBake(benchmark::State& state) {
  auto runtime = ch::test::makeRuntime();  // in memory: the load is measured, not the disk
  double bakeShare = 0.0;
  int tiles = 0, obstacles = 0;
  for (auto _ : state) {
    auto scene = SceneLoader::load("scenes/meadow.json", runtime, 7);
    state.PauseTiming();
    Navigation& nav = scene->system<Navigation>();
    const auto t0 = std::chrono::steady_clock::now();
    nav.bake();
    bakeShare = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    tiles = nav.bakeStats().tiles;
    obstacles = nav.bakeStats().obstacles;
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["bake_alone_ms"] = bakeShare;
  state.counters["tiles"] = tiles;
  state.counters["obstacles"] = obstacles;
}
BENCHMARK(BM_LoadMeadowWithBake)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
