// A frame of a populated scene whose interface keeps name labels and bars over scene
// objects: what world-anchored elements and sliders cost the interface system each frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/world_anchor.h"

namespace {

class Busy : public ch::Component {
  CH_COMPONENT(Busy)
 public:
  void frameStep() override {}
};
CH_REGISTER_COMPONENT(Busy) {}

void BM_FrameWithWorldLabels(benchmark::State& state) {
  ch::Scene scene(1);
  scene.system<ch::UiSystem>();
  // The rest of the kingdom: objects with a few components each.
  const int objects = static_cast<int>(state.range(0));
  std::vector<ch::SceneObject*> things;
  for (int i = 0; i < objects; ++i) {
    auto* o = scene.createObject("thing" + std::to_string(i));
    o->setPosition(ch::Vec3(static_cast<float>(i % 40) - 20.f, 0.f, static_cast<float>(i / 40)));
    for (int k = 0; k < 4; ++k) o->addComponent<Busy>();
    things.push_back(o);
  }
  // The camera listed after the kingdom, as a rig that was switched off and on again is.
  ch::SceneObject* camObj = scene.createObject("Camera");
  camObj->setTag("MainCamera");
  camObj->addComponent<ch::Camera>();
  camObj->setPosition(ch::Vec3(0.f, 20.f, -30.f));
  camObj->lookAt(ch::Vec3(0.f));
  ch::SceneObject* canvas = scene.createObject("Canvas");
  canvas->addComponent<ch::Canvas>();
  const int labels = static_cast<int>(state.range(1));
  for (int i = 0; i < labels; ++i) {
    auto* l = scene.createObject("label" + std::to_string(i), canvas);
    l->addComponent<ch::RectTransform>();
    l->addComponent<ch::TextLabel>()->text = "Tower";
    l->addComponent<ch::WorldAnchor>()->target = things[static_cast<size_t>(i) * things.size() / static_cast<size_t>(labels)];
    auto* bar = scene.createObject("bar", l);
    bar->addComponent<ch::RectTransform>();
    bar->addComponent<ch::Slider>();
  }
  scene.step(1.0 / 60);  // starts
  for (auto _ : state) scene.step(1.0 / 60);
  state.SetLabel(std::to_string(objects * 4) + " components, " + std::to_string(labels) + " world labels with bars");
}
BENCHMARK(BM_FrameWithWorldLabels)->Args({2500, 40})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
