// A frame of many active components with empty steps: the loop's own cost.
#include <benchmark/benchmark.h>

#include "platform/core/fields.h"
#include "platform/core/scene.h"

namespace {

class Idle : public ch::Component {
  CH_COMPONENT(Idle)
 public:
  void frameStep() override {}
};
CH_REGISTER_COMPONENT(Idle) {}

void BM_FrameOfIdleComponents(benchmark::State& state) {
  ch::Scene scene(1);
  const int n = static_cast<int>(state.range(0));
  // Ten components go on each object, so 10000 makes 1000 objects; keep n a multiple of ten, or
  // the division drops the remainder and the label overstates the count.
  for (int i = 0; i < n / 10; ++i) {
    auto* o = scene.createObject("o" + std::to_string(i));
    for (int k = 0; k < 10; ++k) o->addComponent<Idle>();
  }
  // Stepped once before timing, so one-off start work stays out of the measured frames.
  scene.step(1.0 / 60);  // starts
  for (auto _ : state) scene.step(1.0 / 60);
  state.SetLabel(std::to_string(n) + " components");
}
BENCHMARK(BM_FrameOfIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
