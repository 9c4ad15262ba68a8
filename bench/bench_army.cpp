// The cost of one frame of the kingdom while 40 of the player's soldiers fight 40 enemy
// soldiers in one field: navigation agents with avoidance, trigger volumes reporting every
// pair in reach, turning, chasing and strikes.  Nobody falls (every fighter has health to
// spare), so every measured frame is a frame of the same melee.  The kingdom alone is
// measured as well, for the share the fight adds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/guard.h"
#include "enemies/enemy.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/script_input_source.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preference_store.h"

namespace {

constexpr int kPerSide = 40;
constexpr float kField = -20.f;  // the bare ground south of the kingdom

std::unique_ptr<ch::Scene> kingdom(ch::PreferenceStore& store) {
  ch::PreferenceStore::setCurrent(&store);
  auto scene = ch::SceneLoader::load("scenes/meadow.json", 7);
  scene->system<ch::Input>().setSource(std::make_shared<ch::ScriptInputSource>("[]", "bench"));
  scene->runFrames(1);
  return scene;
}

void KingdomFrame(benchmark::State& state) {
  ch::PreferenceStore store;  // in memory: the benchmark measures the frame, not the disk
  auto scene = kingdom(store);
  scene->runFrames(120);
  for (auto _ : state) scene->step(1.0 / 60.0);
  scene.reset();
  ch::PreferenceStore::setCurrent(nullptr);
}
BENCHMARK(KingdomFrame)->Unit(benchmark::kMicrosecond);

void ArmyFightFrame(benchmark::State& state) {
  ch::PreferenceStore store;
  auto scene = kingdom(store);
  const char* kinds[] = {"prefabs/army/infantry.json", "prefabs/army/archer.json", "prefabs/army/cavalry.json",
                         "prefabs/army/infantry.json"};
  std::vector<Guard*> soldiers;
  std::vector<Enemy*> enemies;
  for (int i = 0; i < kPerSide; ++i) {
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
  scene->runFrames(300);  // they close in and lock on
  int locked = 0;
  for (Guard* g : soldiers) locked += g->closecombat ? 1 : 0;
  for (Enemy* e : enemies) locked += e->closecombat ? 1 : 0;
  if (locked < kPerSide) state.SkipWithError("the two sides are not fighting");
  for (auto _ : state) scene->step(1.0 / 60.0);
  int striking = 0;
  for (Guard* g : soldiers) striking += g->closecombat ? 1 : 0;
  state.counters["soldiers_locked"] = static_cast<double>(striking);
  state.counters["agents"] = 2.0 * kPerSide;
  state.counters["pairs"] = static_cast<double>(scene->system<ch::PhysicsWorld>().pairCount());
  scene.reset();
  ch::PreferenceStore::setCurrent(nullptr);
}
BENCHMARK(ArmyFightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
