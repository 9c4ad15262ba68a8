#pragma once
// A test component with an editor field of every kind scene files can set.
#include <string>
#include <vector>

#include "platform/assets/loader_mark.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "support/scenario.h"

class LoaderProbe : public ch::Component {
  CH_COMPONENT(LoaderProbe)
 public:
  bool flag = false;
  int count = 0;
  float speed = 0.f;
  std::string label;
  ch::Vec2 size{0.f};
  ch::Vec3 offset{0.f};
  ch::Color tint{};
  ch::Quat turn = ch::identityRotation();
  ch::SceneObject* target = nullptr;
  LoaderMark* mark = nullptr;
  ch::SceneObject* nothing = nullptr;
  std::vector<float> weights;
  std::vector<bool> switches;
  std::vector<std::string> names;
  std::vector<ch::Vec3> points;
  std::vector<ch::SceneObject*> targets;
  std::vector<LoaderMark*> marks;
};

// The engine layer's types and the two loader test components: what the loader's fixture
// scenes name.
inline std::shared_ptr<ch::Runtime> loaderRuntime() {
  auto runtime = ch::test::makeRuntime({}, true);
  runtime->types().add<LoaderProbe>().add<LoaderMark>();
  return runtime;
}
