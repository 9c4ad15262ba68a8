// Preference store reads from memory: the camera rig loads "zone" every physics step and
// pickups, pads and workers load their keys every frame.  And the game thread's share of the
// once-a-second save: the frame's tick that writes a played game's record to a real folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/prefs/preference_store.h"
#include "progress/levelloader.h"

namespace {

// A store holding every key of a played game, and a record bound to it.
class PlayedGame : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    int n = 0;
    for (const auto& row : LevelLoader::table()) {
      if (row.isReal) store.setFloat(row.key, 1.2f);
      else store.setInt(row.key, ++n);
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

// The tick that saves, as the frame pays for it (the write itself runs on the store's
// writer thread; the time to let one write finish before the next is not counted).
void SavingTick(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "crownhold-bench-prefs-XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    ch::PreferenceStore store(dir);
    int n = 0;
    for (const auto& row : LevelLoader::table()) store.setInt(row.key, ++n);
    double now = 0;
    for (auto _ : state) {
      store.setInt("coin", ++n);
      now += 2.0;  // every tick is due
      store.tick(now);
      state.PauseTiming();
      store.waitForWrite();
      state.ResumeTiming();
    }
    state.counters["writes"] = static_cast<double>(store.writeCount());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(SavingTick)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
