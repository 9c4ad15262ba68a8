// The cost of one frame of the kingdom in a big fight: every camp's groups and the boat's
// raiders (about 60 enemy soldiers and 6 siege machines) have walked the navigation mesh to
// the hero and fight it (agents, trigger volumes, animators, bolts and shots).  The whole
// frame is measured, then each engine system's step on its own, for their shares.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "enemies/enemy.h"
#include "enemies/machine.h"
#include "platform/anim/animation_system.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_system.h"
#include "platform/nav/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preference_store.h"
#include "support/scenario.h"

namespace {

struct Battle {
  std::shared_ptr<ch::Runtime> runtime = ch::test::makeRuntime();  // in memory: the frame is measured, not the disk
  ch::PreferenceStore& store = runtime->service<ch::PreferenceStore>();
  std::unique_ptr<ch::Scene> scene;
  int soldiers = 0, machines = 0, locked = 0;

  Battle() {
    store.setInt("zone", 3);
    store.setInt("playerhp", 1 << 20);  // the hero stands through the whole fight
    scene = ch::SceneLoader::load("scenes/meadow.json", runtime, 7);
    scene->runFrames(1);
    // Every camp and every group at once, six machines among them.
    ch::SceneObject* camps = scene->findPath("Kingdom/Spawners");
    for (ch::SceneObject* camp : camps->children()) {
      camp->setActive(true);
      for (ch::SceneObject* g : camp->children()) g->setActive(true);
    }
    std::vector<machine*> ms;
    camps->getComponentsInChildren<machine>(ms, true);
    for (size_t i = 6; i < ms.size(); ++i) ms[i]->object().setActive(false);
    scene->run(30.0);  // the waves walk in from their camps and the boat lands
    count();
  }
  ~Battle() { scene.reset(); }
  void count() {
    std::vector<Enemy*> es;
    std::vector<machine*> ms;
    for (ch::SceneObject* r : scene->roots()) {
      r->getComponentsInChildren<Enemy>(es, false);
      r->getComponentsInChildren<machine>(ms, false);
    }
    soldiers = static_cast<int>(es.size());
    machines = static_cast<int>(ms.size());
    locked = 0;
    for (Enemy* e : es) locked += e->closecombat ? 1 : 0;
    for (machine* m : ms) locked += m->closecombat ? 1 : 0;
  }
  void counters(benchmark::State& state) {
    count();
    state.counters["soldiers"] = soldiers;
    state.counters["machines"] = machines;
    state.counters["locked"] = locked;
  }
};

void FightFrame(benchmark::State& state) {
  Battle b;
  for (auto _ : state) b.scene->step(1.0 / 60.0);
  b.counters(state);
}
BENCHMARK(FightFrame)->Unit(benchmark::kMicrosecond);

// Each system's step alone on the same fight (physics once per 0.02 s step: 5 in 6 frames).
template <class S>
void SystemStep(benchmark::State& state, float dt) {
  Battle b;
  S& sys = b.scene->system<S>();
  for (auto _ : state) {
    if (dt == 0.02f) sys.physicsStep(dt);
    else sys.frameStep(dt);
  }
  b.counters(state);
}
void FightNavigation(benchmark::State& s) { SystemStep<ch::Navigation>(s, 1.f / 60.f); }
void FightPhysicsStep(benchmark::State& s) { SystemStep<ch::PhysicsWorld>(s, 0.02f); }
void FightAnimation(benchmark::State& s) { SystemStep<ch::AnimationSystem>(s, 1.f / 60.f); }
void FightParticles(benchmark::State& s) { SystemStep<ch::ParticleSystem>(s, 1.f / 60.f); }
BENCHMARK(FightNavigation)->Unit(benchmark::kMicrosecond);
BENCHMARK(FightPhysicsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(FightAnimation)->Unit(benchmark::kMicrosecond);
BENCHMARK(FightParticles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
