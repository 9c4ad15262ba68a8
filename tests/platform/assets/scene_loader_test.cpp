// Scene and prefab files: hierarchy, placement, tags, active flags, every field kind,
// references, prefab overrides and nesting, run-time instantiation, settings, build list.
#include <gtest/gtest.h>

#include "platform/assets/asset_root.h"
#include "platform/assets/build_list.h"
#include "platform/assets/loader_mark.h"
#include "platform/assets/loader_probe.h"
#include "platform/assets/scene_loader.h"
#include "platform/assets/scene_settings.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"

namespace {

using ch::Vec3;

// Loads fixture scenes through the real loader and compares the resulting objects with values
// written in those files, so a change to a fixture has to be matched here. The fixture class gives
// each test its own runtime with the asset root set to the fixtures folder, and at() turns an
// object path into a reference. Tests then read placement, fields and references from the scene,
// or add prefabs to it while it runs. The last two tests also touch the game's own assets, through
// an asset root left at its default. Vectors that went through rotation or scaling are compared by
// component with a tolerance of 1e-4, since that arithmetic leaves rounding errors.
void expectNear(const Vec3& got, const Vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class SceneLoaderTest : public ::testing::Test {
 protected:
  // Created with the fixture object, before SetUp runs, and new for each test, so the asset root
  // set below does not carry over into the next one.
  std::shared_ptr<ch::Runtime> runtime = loaderRuntime();
  void SetUp() override { runtime->service<ch::AssetRoot>().set(CROWNHOLD_TEST_FIXTURES); }
  const ch::AssetRoot& root() const { return runtime->service<ch::AssetRoot>(); }

  // Throws when the path finds nothing, so a wrong path fails the test with its name instead of
  // dereferencing null. An ASSERT would not compile here, because it returns without a value.
  // Inactive objects are found too, as the lookups under World/Hidden show. The reference is good
  // for as long as the scene keeps the object.
  ch::SceneObject& at(ch::Scene& s, const std::string& path) {
    ch::SceneObject* o = s.findPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
};

TEST_F(SceneLoaderTest, BuildsHierarchyPlacementTagsLayersAndActiveFlags) {
  auto scene = ch::SceneLoader::load("scenes/hierarchy.json", runtime);
  EXPECT_EQ(scene->sourceFile, "scenes/hierarchy.json");
  // ASSERT, because the next lines index up to roots()[2] and would read past the end of a shorter
  // list.
  ASSERT_EQ(scene->roots().size(), 3u);
  EXPECT_EQ(scene->roots()[0]->name(), "World");
  EXPECT_EQ(scene->roots()[1]->name(), "Main Camera");
  EXPECT_EQ(scene->roots()[2]->name(), "Probe");

  ch::SceneObject& world = at(*scene, "World");
  ASSERT_EQ(world.childCount(), 2);
  EXPECT_EQ(world.child(0)->name(), "House");
  EXPECT_EQ(world.child(1)->name(), "Hidden");

  // World: at (1,2,3), turned 90 degrees about y (x becomes -z), scaled 2: House at local x 1.
  ch::SceneObject& house = at(*scene, "World/House");
  // World's scale stretches the local offset of 1 along x to 2, its turn points that along -z, and
  // its position is added: (1, 2, 3) + (0, 0, -2) = (1, 2, 1). Applying the steps in another order
  // would give a different point.
  expectNear(house.position(), Vec3(1.f, 2.f, 1.f));
  expectNear(house.lossyScale(), Vec3(2.f));
  EXPECT_EQ(house.tag(), "FixtureHouse");
  EXPECT_EQ(house.layer(), 5);
  // The tag set on House stays on House; its parent is not affected.
  EXPECT_EQ(world.tag(), "Untagged");

  // Quaternion [x, y, z, w]: 45 degrees about y.
  ch::SceneObject& cam = at(*scene, "Main Camera");
  EXPECT_NEAR(ch::angle(cam.rotation(), ch::euler(0.f, 45.f, 0.f)), 0.f, 1e-3f);
  ASSERT_NE(scene->mainCamera(), nullptr);
  // Compares addresses: the scene's main camera must sit on this very object, not on one that
  // merely looks the same.
  EXPECT_EQ(&scene->mainCamera()->object(), &cam);
  EXPECT_FLOAT_EQ(scene->mainCamera()->fieldOfView, 45.f);

  ch::SceneObject& hidden = at(*scene, "World/Hidden");
  EXPECT_FALSE(hidden.activeSelf());
  ch::SceneObject& inner = at(*scene, "World/Hidden/Inner");
  // Inner's own flag stays true; it is inactive because its parent Hidden is. Code that reads one
  // flag for the other would pass for top-level objects and go wrong here.
  EXPECT_TRUE(inner.activeSelf());
  EXPECT_FALSE(inner.activeInHierarchy());
  // The component exists but its activation is held back by the inactive parent. Kid, below, has
  // been activated exactly once although no frame has been stepped, so activation belongs to the
  // load itself.
  EXPECT_EQ(inner.getComponent<LoaderMark>()->activations, 0);
  EXPECT_EQ(at(*scene, "Probe/Kid").getComponent<LoaderMark>()->activations, 1);
}

TEST_F(SceneLoaderTest, SetsEveryFieldKindAndResolvesReferencesByPath) {
  auto scene = ch::SceneLoader::load("scenes/hierarchy.json", runtime);
  ch::SceneObject& probeObj = at(*scene, "Probe");
  auto* p = probeObj.getComponent<LoaderProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -7);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->label, "hello");
  EXPECT_EQ(p->size, ch::Vec2(3.f, 4.f));
  EXPECT_EQ(p->offset, Vec3(1.f, -2.f, 0.5f));
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas into
  // more macro arguments. The vector comparisons further down need them for the same reason.
  EXPECT_EQ(p->tint, (ch::Color{0.1f, 0.2f, 0.3f, 1.f}));
  // Euler [90, 0, 0] turns forward (z) down to -y.
  expectNear(p->turn * ch::vec3::forward, Vec3(0.f, -1.f, 0.f));
  // References are compared by address with a separate lookup, which proves that the field points
  // at the object in this scene.
  EXPECT_EQ(p->target, &at(*scene, "World/House"));
  // A path in a component field names the object, and the loader picks the component of the
  // field's type from it. This works for an inactive object as well.
  EXPECT_EQ(p->mark, at(*scene, "World/Hidden/Inner").getComponent<LoaderMark>());
  EXPECT_EQ(p->nothing, nullptr);
  EXPECT_EQ(p->weights, (std::vector<float>{1.f, 2.5f, -3.f}));
  EXPECT_EQ(p->switches, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p->points, (std::vector<Vec3>{Vec3(1, 2, 3), Vec3(4, 5, 6)}));
  ASSERT_EQ(p->targets.size(), 4u);
  EXPECT_EQ(p->targets[0], &at(*scene, "World"));
  EXPECT_EQ(p->targets[1], &at(*scene, "Probe/Kid"));
  // A null entry keeps its place in the list, so the indices match the file.
  EXPECT_EQ(p->targets[2], nullptr);
  // A list may refer to the object that owns the probe.
  EXPECT_EQ(p->targets[3], &probeObj);
  ASSERT_EQ(p->marks.size(), 2u);
  // The ids tell the marks apart; the order must be that of the file.
  EXPECT_EQ(p->marks[0]->id, 11);
  EXPECT_EQ(p->marks[1]->id, 2);

  // The second component was written disabled: it exists, but never activated.
  auto marks = probeObj.getComponents<LoaderMark>();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_FALSE(marks[0]->enabled());
  EXPECT_EQ(marks[0]->activations, 0);
}

// The same prefab content appears under several parents here, so the checks look for values or
// pointers that leak from one instance into another.
TEST_F(SceneLoaderTest, PrefabInstancesTakeOverridesAndKeepRelativeReferencesPerInstance) {
  auto scene = ch::SceneLoader::load("scenes/prefabs.json", runtime);
  ch::SceneObject& forest = at(*scene, "Forest");

  // A plain instance: the prefab's values, its own references.
  ch::SceneObject& a = at(*scene, "Forest/Tree A");
  auto* pa = a.getComponent<LoaderProbe>();
  EXPECT_EQ(a.tag(), "FixtureTree");
  EXPECT_EQ(pa->count, 4);
  EXPECT_FLOAT_EQ(pa->speed, 1.5f);
  // The target lies inside the instance. Tree B's probe must find the Crown of Tree B in the same
  // way, not this one.
  EXPECT_EQ(pa->target, &at(*scene, "Forest/Tree A/Crown"));
  EXPECT_EQ(pa->mark, at(*scene, "Forest/Tree A/Crown").getComponent<LoaderMark>());
  ASSERT_EQ(pa->targets.size(), 2u);
  EXPECT_EQ(pa->targets[0], &at(*scene, "Forest/Tree A/Crown"));
  // This reference leaves the prefab and lands on the parent of the instance, so it depends on
  // where the instance is placed: Forest here, Grove 1 for Birch below.
  EXPECT_EQ(pa->targets[1], &forest);
  expectNear(at(*scene, "Forest/Tree A/Crown").position(), Vec3(1.f, 3.f, 0.f));
  EXPECT_TRUE(a.activeInHierarchy());

  // Overridden: name, placement, tag, active, root and child fields, child placement and
  // active flag, an extra component and an extra child.
  ch::SceneObject& b = at(*scene, "Forest/Tree B");
  auto* pb = b.getComponent<LoaderProbe>();
  EXPECT_EQ(b.tag(), "Untagged");
  EXPECT_FALSE(b.activeSelf());
  EXPECT_FLOAT_EQ(pb->speed, 9.f);
  EXPECT_EQ(pb->count, 4) << "fields not overridden keep the prefab's value";
  EXPECT_EQ(pb->target, &at(*scene, "Forest/Tree B/Crown"));
  ASSERT_EQ(pb->targets.size(), 1u) << "an overridden list replaces the prefab's list";
  // A reference given in an override may point into a different instance, here from Tree B to Tree
  // A's crown.
  EXPECT_EQ(pb->targets[0], &at(*scene, "Forest/Tree A/Crown"));
  EXPECT_EQ(at(*scene, "Forest/Tree B/Crown").getComponent<LoaderMark>()->id, 7);
  // Turned 180 about y: the crown's local (0,5,0) stays above the root at (2,0,0).
  expectNear(at(*scene, "Forest/Tree B/Crown").position(), Vec3(2.f, 5.f, 0.f));
  EXPECT_FALSE(at(*scene, "Forest/Tree B/Roots").activeSelf());
  // Switching off Tree B's Roots must leave the same child of Tree A alone.
  EXPECT_TRUE(at(*scene, "Forest/Tree A/Roots").activeSelf());
  ASSERT_NE(b.getComponent<LoaderMark>(), nullptr);
  EXPECT_EQ(b.getComponent<LoaderMark>()->id, 3);
  EXPECT_EQ(b.getComponent<LoaderMark>()->activations, 0) << "the instance is inactive";
  // Nest, the child added by the scene, comes last at index 2, after the prefab's own two
  // children.
  ASSERT_EQ(b.childCount(), 3);
  EXPECT_EQ(b.child(2)->name(), "Nest");
  EXPECT_EQ(b.child(2)->getComponent<LoaderMark>()->id, 4);

  // Nested prefabs: the grove's own override (Birch id 2) loses to the scene's (id 5).
  EXPECT_EQ(at(*scene, "Forest/Grove 1/Oak/Crown").getComponent<LoaderMark>()->id, 1);
  // The outermost file wins, so the value is 5. Oak in the same grove has no such change and stays
  // at 1.
  EXPECT_EQ(at(*scene, "Forest/Grove 1/Birch/Crown").getComponent<LoaderMark>()->id, 5);
  expectNear(at(*scene, "Forest/Grove 1/Birch/Crown").position(), Vec3(5.f, 3.f, 0.f));
  auto* birch = at(*scene, "Forest/Grove 1/Birch").getComponent<LoaderProbe>();
  EXPECT_EQ(birch->target, &at(*scene, "Forest/Grove 1/Birch/Crown"));
  EXPECT_EQ(birch->targets[1], &at(*scene, "Forest/Grove 1"));

  // A prefab made from another prefab, named by path.
  ch::SceneObject& giant = at(*scene, "Forest/Giant");
  EXPECT_EQ(giant.getComponent<LoaderProbe>()->count, 8);
  expectNear(giant.localScale(), Vec3(2.f));
  // Height 6 fits the 3 seen for Tree A's crown times the giant's scale of 2.
  expectNear(at(*scene, "Forest/Giant/Crown").position(), Vec3(0.f, 6.f, 0.f));
  EXPECT_EQ(giant.getComponent<LoaderProbe>()->target, &at(*scene, "Forest/Giant/Crown"));
}

TEST_F(SceneLoaderTest, InstantiatesAPrefabIntoARunningScene) {
  auto scene = ch::SceneLoader::load("scenes/hierarchy.json", runtime);
  // Two frames first, so the prefab joins a scene that is already past its start.
  scene->runFrames(2);
  ch::SceneObject& world = at(*scene, "World");
  // Position and rotation are in world space. World sits at (1, 2, 3), turned 90 degrees and
  // scaled by 2, so a local (10, 0, 0) would have ended up at (1, 2, -17); the check below wants
  // exactly (10, 0, 0).
  ch::SceneObject& tree = ch::SceneLoader::instantiate(*scene, "tree", &world, Vec3(10.f, 0.f, 0.f), ch::euler(0.f, 90.f, 0.f));
  EXPECT_EQ(tree.parent(), &world);
  // No name is passed, so the object takes the one from the prefab.
  EXPECT_EQ(tree.path(), "World/Tree");
  expectNear(tree.position(), Vec3(10.f, 0.f, 0.f));
  EXPECT_NEAR(ch::angle(tree.rotation(), ch::euler(0.f, 90.f, 0.f)), 0.f, 1e-3f);
  auto* p = tree.getComponent<LoaderProbe>();
  EXPECT_TRUE(p->isActiveAndEnabled());
  EXPECT_EQ(p->target, tree.find("Crown"));
  EXPECT_EQ(p->targets[1], &world);
  // Activation has happened by the time instantiate returns, with no frame step in between, and
  // exactly once.
  EXPECT_EQ(tree.find("Crown")->getComponent<LoaderMark>()->activations, 1);

  // A second instance resolves its own relative references.
  ch::SceneObject& probe = at(*scene, "Probe");
  ch::SceneObject& other = ch::SceneLoader::instantiate(*scene, "tree", &probe);
  EXPECT_EQ(other.getComponent<LoaderProbe>()->target, other.find("Crown"));
  EXPECT_EQ(other.getComponent<LoaderProbe>()->targets[1], &probe);
  // Building the second tree must not redirect the first one's pointer.
  EXPECT_EQ(p->target, tree.find("Crown"));
}

TEST_F(SceneLoaderTest, AFailedInstantiationLeavesNothingBehind) {
  auto scene = ch::SceneLoader::load("scenes/hierarchy.json", runtime);
  // Baselines are taken after the load, so the scene's own objects and marks are not mistaken for
  // leftovers.
  const size_t objects = scene->objectCount();
  const size_t roots = scene->roots().size();
  const int marks = LoaderMark::alive;
  try {
    ch::SceneLoader::instantiate(*scene, "broken_ref", &at(*scene, "World"));
    FAIL() << "expected a SceneLoadError";
  } catch (const ch::SceneLoadError& e) {
    // The message names the prefab file, the object's path in the running scene and the field,
    // although the call came from code rather than from a scene file.
    EXPECT_NE(std::string(e.what()).find("prefabs/broken_ref.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("World/Broken"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("LoaderProbe.target"), std::string::npos) << e.what();
  }
  EXPECT_EQ(scene->objectCount(), objects);
  EXPECT_EQ(scene->roots().size(), roots);
  // The totals alone would not show a failed object still linked under its parent, so the child
  // count is checked separately.
  EXPECT_EQ(at(*scene, "World").childCount(), 2);
  EXPECT_EQ(LoaderMark::alive, marks);
  // The scene must not stay in its building state after the exception; the frames that follow show
  // that it still steps.
  EXPECT_FALSE(scene->building());
  scene->runFrames(2);  // the scene runs on as before
  EXPECT_THROW(ch::SceneLoader::instantiate(*scene, "no_such_prefab"), ch::SceneLoadError);
  EXPECT_EQ(scene->objectCount(), objects);
}

TEST_F(SceneLoaderTest, KeepsTheSceneSettingsForSystems) {
  auto scene = ch::SceneLoader::load("scenes/hierarchy.json", runtime);
  auto& s = scene->system<ch::SceneSettings>();
  EXPECT_EQ(s.file(), "scenes/hierarchy.json");
  EXPECT_TRUE(s.has("navigation/agentRadius"));
  EXPECT_FALSE(s.has("navigation/agentHeight"));
  // The fallback of 0 differs from the stored 0.4, so a lookup that missed the key would be
  // noticed. The missing agentHeight gives back its fallback of 2.
  EXPECT_FLOAT_EQ(s.number("navigation/agentRadius", 0.f), 0.4f);
  EXPECT_FLOAT_EQ(s.number("navigation/agentHeight", 2.f), 2.f);
  EXPECT_TRUE(s.flag("navigation/walkable", false));
  EXPECT_EQ(s.text("navigation/surface", ""), "Ground");
  EXPECT_EQ(s.keys("navigation"), (std::vector<std::string>{"agentRadius", "cellSize", "surface", "walkable"}));
  try {
    // A key that is present but of the wrong kind throws; the fallback covers missing keys and
    // does not hide a mistake in the file.
    s.integer("navigation/agentRadius", 0);
    FAIL() << "a real is not an integer";
  } catch (const ch::SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("scenes/hierarchy.json: settings/navigation/agentRadius: expected an integer"),
              std::string::npos)
        << e.what();
  }
  // A scene without settings answers with the fallbacks.
  auto plain = ch::SceneLoader::load("scenes/prefabs.json", runtime);
  // Both scenes share one runtime, yet the 0.4 from the first does not show up here: settings
  // belong to the scene.
  EXPECT_FLOAT_EQ(plain->system<ch::SceneSettings>().number("navigation/agentRadius", 0.5f), 0.5f);
}

TEST_F(SceneLoaderTest, BuildListNamesScenesByIndex) {
  ch::BuildList list = ch::BuildList::load(root());
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.scene(1), "scenes/prefabs.json");
  EXPECT_EQ(list.indexOf("scenes/lifecycle.json"), 2);
  EXPECT_EQ(list.indexOf("scenes/none.json"), -1);
  // One below the range, the first index past the end, and one far beyond it. With three scenes
  // the valid range in the message is 0 to 2.
  for (int bad : {-1, 3, 100}) {
    try {
      list.scene(bad);
      FAIL() << bad;
    } catch (const ch::SceneLoadError& e) {
      EXPECT_NE(std::string(e.what()).find("scenes/build.json: no scene at index " + std::to_string(bad) +
                                           "; the build list has 3 (0 to 2)"),
                std::string::npos)
          << e.what();
    }
  }
  auto scene = ch::SceneLoader::loadIndex(1, runtime);
  EXPECT_EQ(scene->buildIndex, 1);
  EXPECT_EQ(scene->sourceFile, "scenes/prefabs.json");
  EXPECT_THROW(ch::SceneLoader::loadIndex(3, runtime), ch::SceneLoadError);
}

TEST_F(SceneLoaderTest, FileNamesStayInsideTheAssetRoot) {
  // The second name enters scenes, returns to the root with the first "..", and leaves it with the
  // second, so looking at the start of the name would not be enough to reject it.
  for (const char* bad : {"../CMakeLists.txt", "scenes/../../x.json", "/etc/hostname"}) {
    try {
      root().resolve(bad, "test");
      FAIL() << bad;
    } catch (const ch::SceneLoadError& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
  }
  // A "." step inside the root is accepted and disappears from the resolved path.
  EXPECT_EQ(root().resolve("scenes/./prefabs.json", "test"),
            std::filesystem::path(CROWNHOLD_TEST_FIXTURES).lexically_normal() / "scenes/prefabs.json");
  EXPECT_THROW(ch::SceneLoader::load("../fixtures/scenes/prefabs.json", runtime), ch::SceneLoadError);
  // The caller (the command line) may name a scene anywhere by an absolute path.
  auto scene = ch::SceneLoader::load(std::string(CROWNHOLD_TEST_FIXTURES) + "/scenes/prefabs.json", runtime);
  // The absolute path is stored relative to the asset root, so the scene is identified the same
  // way however it was named.
  EXPECT_EQ(scene->sourceFile, "scenes/prefabs.json");
}

// One run reading the fixtures leaves another run in the process on the game's own assets.
TEST_F(SceneLoaderTest, TheAssetRootBelongsToOneRun) {
  // Gets no call to set(), unlike the fixture's runtime, so it shows whether that call leaked into
  // shared state.
  auto game = loaderRuntime();
  EXPECT_EQ(game->service<ch::AssetRoot>().get(), ch::AssetRoot().get());
  EXPECT_THROW(ch::SceneLoader::load("scenes/hierarchy.json", game), ch::SceneLoadError);  // a fixture only
  EXPECT_NO_THROW(ch::SceneLoader::load("scenes/hierarchy.json", runtime));
  EXPECT_EQ(ch::BuildList::load(game->service<ch::AssetRoot>()).scene(0), "scenes/meadow.json");
}

TEST_F(SceneLoaderTest, TheGamesDefaultSceneLoadsFromTheBuildList) {
  ch::BuildList list = ch::BuildList::load(ch::AssetRoot());
  ASSERT_GE(list.count(), 1);
  EXPECT_EQ(list.scene(0), "scenes/meadow.json");  // the game starts in the meadow
  // Made without loaderRuntime() and without the fixtures folder, so the meadow has to load from
  // the game's own assets.
  auto scene = ch::SceneLoader::loadIndex(0, ch::test::makeRuntime());
  ASSERT_NE(scene->mainCamera(), nullptr);
  EXPECT_EQ(scene->mainCamera()->object().name(), "Main Camera");
  EXPECT_NE(scene->findPath("Ground"), nullptr);
  // Passes if three frames step without an exception.
  scene->runFrames(3);
}

}  // namespace
