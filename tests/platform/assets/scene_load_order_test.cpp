// A loaded scene activates its components in hierarchy order during the load, starts them
// in that order before the first frame step, then steps them in that order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/asset_root.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "support/scenario.h"

class OrderProbe : public ch::Component {
  CH_COMPONENT(OrderProbe)
 public:
  static inline std::vector<std::string> events;
  void onActivation() override { record("activation"); }
  void start() override { record("start"); }
  void frameStep() override { record("frame"); }

 private:
  void record(const std::string& what) {
    // Objects with two probes tell them apart by position on the object.
    int index = 0;
    for (auto& c : object().components()) {
      if (c.get() == this) break;
      ++index;
    }
    events.push_back(what + " " + object().path() + (index ? "#" + std::to_string(index) : ""));
  }
};

CH_REGISTER_COMPONENT(OrderProbe) {}

namespace {

TEST(SceneLoadOrder, ActivationThenStartThenFrameStepInHierarchyOrder) {
  OrderProbe::events.clear();
  auto runtime = ch::test::makeRuntime({}, true);
  runtime->service<ch::AssetRoot>().set(CROWNHOLD_TEST_FIXTURES);
  runtime->types().add<OrderProbe>();
  auto scene = ch::SceneLoader::load("scenes/lifecycle.json", runtime);

  // Hierarchy order, depth first; A2 is inactive (with its child), B's first probe disabled.
  const std::vector<std::string> order = {"A", "A/A1", "A/A1#1", "A/A3/A3x", "B#1", "C", "C/Second"};
  std::vector<std::string> expected;
  for (auto& o : order) expected.push_back("activation " + o);
  EXPECT_EQ(OrderProbe::events, expected) << "activation happens during the load, before any start";

  OrderProbe::events.clear();
  scene->step(1.0 / 60.0);
  expected.clear();
  for (auto& o : order) expected.push_back("start " + o);
  for (auto& o : order) expected.push_back("frame " + o);
  EXPECT_EQ(OrderProbe::events, expected);

  OrderProbe::events.clear();
  scene->step(1.0 / 60.0);
  expected.clear();
  for (auto& o : order) expected.push_back("frame " + o);
  EXPECT_EQ(OrderProbe::events, expected) << "start runs once";
}

}  // namespace
