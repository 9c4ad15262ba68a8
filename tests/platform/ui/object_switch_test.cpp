/*
 * Checks a component that, when applied, switches objects and components on or off. The first test
 * loads a scene file, applies the switch and looks at the results, then reverses part of it with a
 * second switch built in code. The second writes a scene with a bad component name and expects the
 * load to fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/scene_loader.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/ui/object_switch.h"
#include "support/scenario.h"

namespace {

std::string fixture(const char* name) { return std::string(CROWNHOLD_TEST_FIXTURES) + "/scenes/" + name; }

TEST(ObjectSwitch, ShowsHidesAndTogglesComponents) {
  auto scene = ch::SceneLoader::load(fixture("object_switch.json"), ch::test::makeRuntime());
  scene->step(1.0 / 60);
  ch::SceneObject* sw = scene->findPath("Switch");
  auto* cam = scene->findPath("Cam Holder")->getComponent<ch::Camera>();
  ASSERT_TRUE(cam->enabled());
  // One call shows the lamp, hides the switch's own object and disables the camera.
  sw->getComponent<ch::ObjectSwitch>()->apply();
  EXPECT_TRUE(scene->findPath("Lamp")->activeSelf());
  EXPECT_FALSE(sw->activeSelf());
  EXPECT_FALSE(cam->enabled());
  // Wired the other way round from code, it gives the camera back.
  auto* back = scene->findPath("Lamp")->addComponent<ch::ObjectSwitch>();
  // An entry built in code gives the object path, the component type and the component's id
  // itself.
  back->enable.push_back({"Cam Holder", "Camera", cam->id()});
  back->apply();
  EXPECT_TRUE(cam->enabled());
}

TEST(ObjectSwitch, AnUnknownComponentStopsTheLoad) {
  // The process id keeps test runs at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("crownhold-switch-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "bad_switch.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // loader opens it.
  std::ofstream(file) << R"({"objects": [{"name": "S", "components": [{"type": "ObjectSwitch", "fields":
      {"enable": [{"object": ".", "component": "joystickmovment"}]}}]}]})";
  try {
    ch::SceneLoader::load(file.string(), ch::test::makeRuntime());
    ADD_FAILURE() << "loaded";
  } catch (const std::exception& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("bad_switch.json"), std::string::npos) << m;
    EXPECT_NE(m.find("ObjectSwitch.enable"), std::string::npos) << m;
    EXPECT_NE(m.find("joystickmovment"), std::string::npos) << m;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
