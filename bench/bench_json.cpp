// Reading data files: the strict JSON reader on one long list of objects (its cost must
// grow with the text, not with its square) and on deep nesting up to the reader's limit.
// Input bursts: one frame with many taps of one finger.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/assets/json_file.h"
#include "platform/core/json_text.h"
#include "platform/input/input_state.h"

namespace {

std::string longList(int n) {
  std::string s = "{\"objects\": [";
  for (int i = 0; i < n; ++i) s += (i ? ", " : "") + std::string("{\"name\": \"o\", \"position\": [1, 2, 3]}");
  return s + "]}";
}

void BM_ParseLongList(benchmark::State& state) {
  const std::string text = longList(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ch::parseJsonText(text, "bench.json"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.SetComplexityN(state.range(0));
  state.SetLabel(std::to_string(state.range(0)) + " objects");
}
BENCHMARK(BM_ParseLongList)->RangeMultiplier(8)->Range(5000, 320000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ParseDeepestAllowed(benchmark::State& state) {
  const std::string text = std::string(ch::kJsonMaxDepth, '[') + std::string(ch::kJsonMaxDepth, ']');
  for (auto _ : state) benchmark::DoNotOptimize(ch::parseStrictJson(text));
}
BENCHMARK(BM_ParseDeepestAllowed)->Unit(benchmark::kMicrosecond);

void BM_TapBurstInOneFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ch::InputState s;
    s.beginFrame();
    for (int i = 0; i < n; ++i) {
      ch::InputEvent e;
      e.kind = i % 2 ? ch::InputEvent::Kind::PointerUp : ch::InputEvent::Kind::PointerDown;
      s.apply(e);
    }
    benchmark::DoNotOptimize(s.touches.size());
  }
  state.SetLabel(std::to_string(n) + " events");
}
BENCHMARK(BM_TapBurstInOneFrame)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
