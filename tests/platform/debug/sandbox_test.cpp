// The sandbox lists the game's scenarios and every fixture scene of the suite, and each of
// them loads and runs.
#include "platform/debug/sandbox_catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game_scenarios.h"
#include "platform/assets/loader_probe.h"
#include "platform/assets/scene_load_error.h"
#include "support/scenario.h"

namespace {

ch::SandboxCatalog everything() {
  ch::SandboxCatalog c;
  registerGameScenarios(c);
  ch::addPlatformScenarios(c);
  return c;
}

TEST(Sandbox, EveryFixtureSceneOfTheSuiteIsAScenario) {
  const ch::SandboxCatalog c = everything();
  size_t scenes = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(CROWNHOLD_TEST_FIXTURES) / "scenes")) {
    std::ifstream in(e.path());
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (e.path().extension() != ".json" || !doc.is_object() || !doc.contains("objects")) continue;
    ++scenes;
    std::string name = e.path().stem().string();
    std::replace(name.begin(), name.end(), '_', ' ');
    EXPECT_TRUE(c.find("fixtures/" + name)) << e.path();
  }
  EXPECT_GT(scenes, 5u);
}

TEST(Sandbox, TheNamedScenariosAreListedUnderTheirCategories) {
  const ch::SandboxCatalog c = everything();
  for (const char* id : {"physics/trigger carry", "economy/pickup burst", "economy/pad payment", "siege/wave against a tower",
                         "navigation/crowd crossing", "combat/army fight", "siege/catapult at an outpost"})
    EXPECT_TRUE(c.find(id)) << id;
  ch::SandboxCatalog twice;
  registerGameScenarios(twice);
  EXPECT_THROW(registerGameScenarios(twice), std::logic_error) << "a name is taken once";
}

TEST(Sandbox, EveryScenarioLoadsAndRuns) {
  const ch::SandboxCatalog all = everything();
  for (const auto& s : all.scenarios()) {
    SCOPED_TRACE(s.id());
    // The test suite's own probe components as well as the game's.
    auto runtime = ch::test::makeRuntime();
    runtime->types().add<LoaderProbe>().add<LoaderMark>();
    std::unique_ptr<ch::Scene> scene;
    try {
      scene = ch::SandboxCatalog::load(s, runtime);
    } catch (const ch::SceneLoadError& e) {
      // The one probe kept inside its test's own file: the sandbox shows the loader's error.
      EXPECT_NE(std::string(e.what()).find("unknown component type 'OrderProbe'"), std::string::npos) << e.what();
      continue;
    }
    EXPECT_NO_THROW(scene->run(1.0));
  }
}

TEST(Sandbox, ScenariosStartFromTheirOwnProgressAndArrangement) {
  const ch::SandboxCatalog c = everything();
  auto runtime = ch::test::makeRuntime();
  auto scene = ch::SandboxCatalog::load(*c.find("economy/pad payment"), runtime);
  EXPECT_EQ(runtime->service<ch::PreferenceStore>().getInt("coin"), 999);
  scene->run(3.0);
  EXPECT_LT(runtime->service<ch::PreferenceStore>().getInt("coin"), 999) << "the hero put on the pad pays";
  // Loading again starts over from the scenario's own progress.
  scene.reset();
  scene = ch::SandboxCatalog::load(*c.find("economy/pad payment"), runtime);
  EXPECT_EQ(runtime->service<ch::PreferenceStore>().getInt("coin"), 999);
}

}  // namespace
