// Component types and tags are registered explicitly, by one list per library, on the
// registry a runtime carries: every component in the sources is on a list, a clash of names
// is an error a test sees, and what one runtime knows does not leak into another.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "game_components.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/physics/sphere_collider.h"
#include "platform/platform_components.h"
#include "support/scenario.h"

namespace {

// A test helper that happens to share its name with a game component.
class tree : public ch::Component {
  CH_COMPONENT(tree)
 public:
  int rings = 0;
};
CH_REGISTER_COMPONENT(tree) { t.field("rings", &tree::rings); }

ch::ComponentRegistry standardTypes() {
  ch::ComponentRegistry r;
  ch::registerPlatformComponents(r);
  registerGameComponents(r);
  return r;
}

// Every CH_REGISTER_COMPONENT(Name) under src/, with the file it stands in.
std::map<std::string, std::string> componentsInTheSources() {
  std::map<std::string, std::string> found;
  const std::regex pattern(R"(^CH_REGISTER_COMPONENT\((\w+)\))");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(CROWNHOLD_SOURCE_DIR) / "src")) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, pattern)) found[m[1]] = entry.path().string();
  }
  return found;
}

TEST(Registry, EveryComponentInTheSourcesIsOnItsLibrarysList) {
  const ch::ComponentRegistry r = standardTypes();
  const auto sources = componentsInTheSources();
  ASSERT_GT(sources.size(), 40u) << "the scan found the component sources";
  for (const auto& [name, file] : sources)
    EXPECT_NE(r.find(name), nullptr) << "component '" << name << "' (" << file
                                     << ") is on no list: add it to registerGameComponents (src/game_components.cpp) "
                                        "or registerPlatformComponents (src/platform/platform_components.cpp)";
  EXPECT_EQ(r.names().size(), sources.size()) << "every listed type has its source";
}

TEST(Registry, AListedTypeCarriesItsDescription) {
  const ch::ComponentRegistry r = standardTypes();
  const ch::ComponentType* sphere = r.find("SphereCollider");
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere, &ch::SphereCollider::staticType());
  EXPECT_NE(sphere->field("radius"), nullptr);
  EXPECT_EQ(r.find(typeid(ch::SphereCollider)), sphere);
  // The game's tags come with the game's list; the engine's own with every registry.
  EXPECT_TRUE(r.knowsTag("Tree"));
  EXPECT_TRUE(r.knowsTag("crossbow"));
  EXPECT_TRUE(ch::ComponentRegistry().knowsTag("MainCamera"));
  EXPECT_FALSE(ch::ComponentRegistry().knowsTag("Tree"));
}

TEST(Registry, ATestComponentNamedLikeAGameComponentIsRefusedNotACrash) {
  ch::ComponentRegistry r = standardTypes();
  const ch::ComponentType* game = r.find("tree");
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->cppType, std::type_index(typeid(tree)));
  try {
    r.add<tree>();
    FAIL() << "a second 'tree' was accepted";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("'tree' registered twice"), std::string::npos) << e.what();
  }
  EXPECT_EQ(r.find("tree"), game) << "the game's tree stays";
  // On a registry of its own the helper is an ordinary type.
  ch::ComponentRegistry own;
  own.add<tree>();
  EXPECT_EQ(own.find("tree"), &tree::staticType());
}

TEST(Registry, ATypeListedTwiceIsRefused) {
  ch::ComponentRegistry r;
  r.add<ch::SphereCollider>();
  EXPECT_THROW(r.add<ch::SphereCollider>(), std::logic_error);
  EXPECT_THROW(ch::registerPlatformComponents(r), std::logic_error);
}

TEST(Registry, ASceneNamingATypeItsRuntimeDoesNotKnowFailsToLoad) {
  auto dir = std::filesystem::temp_directory_path() / ("crownhold-registry-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "unlisted.json";
  std::ofstream(file) << R"({"objects": [{"name": "Oak", "components": [{"type": "tree"}]}]})";
  // The engine layer alone does not know the game's tree.
  try {
    ch::SceneLoader::load(file.string(), ch::test::makeRuntime({}, true));
    ADD_FAILURE() << "loaded";
  } catch (const ch::SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown component type 'tree'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("object 'Oak'"), std::string::npos) << e.what();
  }
  // With the game's list it loads, and the object carries the game's tree.
  auto scene = ch::SceneLoader::load(file.string(), ch::test::makeRuntime());
  EXPECT_EQ(&scene->findPath("Oak")->getComponentByType("tree")->type(), standardTypes().find("tree"));
  EXPECT_EQ(scene->findPath("Oak")->getComponent<tree>(), nullptr);
  // A runtime with the helper in place of the game's tree makes the helper.
  auto helperRuntime = std::make_shared<ch::Runtime>();
  helperRuntime->types().add<tree>();
  auto helperScene = ch::SceneLoader::load(file.string(), helperRuntime);
  EXPECT_NE(helperScene->findPath("Oak")->getComponent<tree>(), nullptr);
  std::filesystem::remove_all(dir);
}

TEST(Registry, TagsASceneDeclaresStayInThatScene) {
  ch::test::Scenario a, b;
  a.scene().declareTag("Banner");
  EXPECT_TRUE(a.scene().knowsTag("Banner"));
  EXPECT_FALSE(b.scene().knowsTag("Banner"));
  EXPECT_FALSE(a.runtime().types().knowsTag("Banner"));
  ch::SceneObject* o = b.scene().createObject("Flag");
  EXPECT_THROW(o->setTag("Banner"), std::invalid_argument);
  EXPECT_NO_THROW(o->setTag("Tree"));  // the game's tags come with its list
}

}  // namespace
