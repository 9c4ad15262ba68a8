// The cost of one frame of the kingdom while the player's soldiers fight as many enemy
// soldiers in one field (10 to 80 a side): navigation agents with avoidance, trigger
// volumes reporting every pair in reach, turning, chasing and strikes.  Nobody falls (every fighter has health to
// spare), so every measured frame is a frame of the same melee.  The kingdom alone is
// measured as well, for the share the fight adds, and the physics and navigation steps of the
// melee on their own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "combat/guard.h"
#include "enemies/enemy.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/script_input_source.h"
#include "platform/nav/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preference_store.h"
#include "support/scenario.h"

namespace {

constexpr int kPerSide = 40;     // the fight measured on its own (physics, navigation)
constexpr float kField = -20.f;  // the bare ground south of the kingdom

struct Melee {
  std::shared_ptr<ch::Runtime> runtime = ch::test::makeRuntime();  // in memory: the frame is measured, not the disk
  std::unique_ptr<ch::Scene> scene;
  std::vector<Guard*> soldiers;
  std::vector<Enemy*> enemies;

  int perSide;
  explicit Melee(bool fight, int side = kPerSide) : perSide(side) {
    scene = ch::SceneLoader::load("scenes/meadow.json", runtime, 7);
    scene->system<ch::Input>().setSource(std::make_shared<ch::ScriptInputSource>("[]", "bench"));
    scene->runFrames(1);
    if (fight) lineUp();
    scene->runFrames(300);  // they close in and lock on
  }
  ~Melee() { scene.reset(); }
  // Two blocks of eight abreast, 4 units apart: every kind of soldier against enemy soldiers.
  void lineUp() {
    const char* kinds[] = {"prefabs/army/infantry.json", "prefabs/army/archer.json", "prefabs/army/cavalry.json",
                           "prefabs/army/infantry.json"};
    for (int i = 0; i < perSide; ++i) {
      const float x = -6.f + 1.5f * static_cast<float>(i % 8);
      const float row = static_cast<float>(i / 8);
      auto& s = ch::SceneLoader::instantiate(*scene, kinds[i % 4], nullptr, ch::Vec3(x, 0.f, kField + 2.f + 1.2f * row));
      auto& e = ch::SceneLoader::instantiate(*scene, "enemy_soldier", nullptr, ch::Vec3(x, 0.f, kField - 2.f - 1.2f * row),
                                             ch::euler(0.f, 180.f, 0.f));
      Guard* g = s.getComponent<Guard>();
      Enemy* en = e.getComponent<Enemy>();
      g->hp = g->fhp = 1e9f;
      en->hp = en->fhp = 1e9f;
      soldiers.push_back(g);
      enemies.push_back(en);
    }
  }
  int locked() const {
    int n = 0;
    for (Guard* g : soldiers) n += g->closecombat ? 1 : 0;
    for (Enemy* e : enemies) n += e->closecombat ? 1 : 0;
    return n;
  }
  void counters(benchmark::State& state) {
    if (!soldiers.empty() && locked() < perSide) state.SkipWithError("the two sides are not fighting");
    state.counters["locked"] = locked();
    state.counters["pairs"] = static_cast<double>(scene->system<ch::PhysicsWorld>().pairCount());
  }
};

void KingdomFrame(benchmark::State& state) {
  Melee m(false);
  for (auto _ : state) m.scene->step(1.0 / 60.0);
  m.counters(state);
}
BENCHMARK(KingdomFrame)->Unit(benchmark::kMicrosecond);

// Arg: fighters a side.  "us_per_fighter" is the frame less the kingdom's own frame, per
// fighter: flat from row to row when the fight grows no faster than its armies.
void ArmyFightFrame(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  double kingdomUs = 0;
  {
    Melee quiet(false);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 120; ++i) quiet.scene->step(1.0 / 60.0);
    kingdomUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 120.0;
  }
  Melee m(true, side);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) m.scene->step(1.0 / 60.0);
  const double frameUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
                         static_cast<double>(state.iterations());
  m.counters(state);
  state.counters["us_per_fighter"] = (frameUs - kingdomUs) / (2.0 * side);
}
BENCHMARK(ArmyFightFrame)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);

// The melee's physics step (contacts and trigger reports with the fighters' handlers) and
// navigation step (the crowd with avoidance) alone; physics runs 5 steps in 6 frames.
void ArmyFightPhysicsStep(benchmark::State& state) {
  Melee m(true);
  auto& physics = m.scene->system<ch::PhysicsWorld>();
  for (auto _ : state) physics.physicsStep(0.02f);
  m.counters(state);
}
BENCHMARK(ArmyFightPhysicsStep)->Unit(benchmark::kMicrosecond);

void ArmyFightNavigation(benchmark::State& state) {
  Melee m(true);
  auto& nav = m.scene->system<ch::Navigation>();
  for (auto _ : state) nav.frameStep(1.f / 60.f);
  m.counters(state);
}
BENCHMARK(ArmyFightNavigation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
