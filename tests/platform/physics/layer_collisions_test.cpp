// Layer pairs set apart in the scene never meet: two enemies' sight volumes and the ground
// stay silent while the hero between them is still seen; switching the rule off brings the
// pairs back.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/assets/scene_loader.h"
#include "platform/physics/layer_collisions.h"
#include "platform/physics/physics_world.h"

namespace {

TEST(LayerCollisions, IgnoredPairsReportNothingUntilTheRuleGoes) {
  ch::test::Scenario run{ch::test::Scenario::Options{1, {}, true}};
  ch::Scene* scene = &run.load(std::string(CROWNHOLD_TEST_FIXTURES) + "/scenes/layer_collisions.json");
  std::vector<Heard> heard;
  for (const char* name : {"Sight A", "Sight B", "Ground", "Hero"})
    scene->findPath(name)->addComponent<ContactRecorder>()->log = &heard;
  auto& world = scene->system<ch::PhysicsWorld>();
  EXPECT_FALSE(world.layersCollide(10, 10));
  EXPECT_FALSE(world.layersCollide(12, 10));
  EXPECT_TRUE(world.layersCollide(10, 9));
  // Both sights walk a little, as enemies do, so the world does not skip them as still.
  auto walk = [&] {
    for (int i = 0; i < 10; ++i) {
      for (const char* name : {"Sight A", "Sight B"}) {
        ch::SceneObject* o = scene->findPath(name);
        o->setPosition(o->position() + ch::Vec3(0.f, 0.f, 0.01f));
      }
      scene->runFrames(1);
    }
  };
  walk();
  auto between = [&](const char* a, const char* b) {
    int n = 0;
    for (const Heard& h : heard) n += h.self == a && h.other == b ? 1 : 0;
    return n;
  };
  EXPECT_EQ(between("Sight A", "Sight B"), 0);
  EXPECT_EQ(between("Sight A", "Ground"), 0);
  EXPECT_GT(between("Sight A", "Hero"), 0) << "the hero is still seen";
  EXPECT_GT(between("Sight B", "Hero"), 0);

  scene->findPath("Rules")->setActive(false);
  EXPECT_TRUE(world.layersCollide(10, 10));
  heard.clear();
  walk();
  EXPECT_GT(between("Sight A", "Sight B"), 0);
}

}  // namespace
