// Preference store reads from memory: the camera rig loads "zone" every physics step and
// pickups, pads and workers load their keys every frame.
#include <benchmark/benchmark.h>

#include "platform/prefs/preference_store.h"
#include "progress/levelloader.h"

namespace {

// A store holding every key of a played game, and a record bound to it.
class PlayedGame : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    int n = 0;
    for (const auto& row : LevelLoader::table()) {
      if (row.isReal)
        store.setFloat(row.key, 1.2f);
      else
        store.setInt(row.key, ++n);
    }
  }
  ch::PreferenceStore store;
  LevelLoader record{store};
};

BENCHMARK_F(PlayedGame, GetIntFromMemory)(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(store.getInt("zone", 0));
}

BENCHMARK_F(PlayedGame, GetFloatFromMemory)(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(store.getFloat("playerdmg", 1.f));
}

BENCHMARK_F(PlayedGame, MissingKey)(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(store.getInt("notakey", 0));
}

// What a component does: the loader on its own record, through its store.
BENCHMARK_F(PlayedGame, LevelLoaderLoadZone)(benchmark::State& state) {
  for (auto _ : state) {
    record.LoadZone();
    benchmark::DoNotOptimize(record.zone);
  }
}

// Load, add one, save: a pickup arriving.
BENCHMARK_F(PlayedGame, LoadChangeSave)(benchmark::State& state) {
  for (auto _ : state) {
    record.LoadWood();
    record.wood += 1;
    record.SaveWood();
  }
}

}  // namespace

BENCHMARK_MAIN();
