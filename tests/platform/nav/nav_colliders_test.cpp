// The bake takes its ground and obstacles from the physics colliders too.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/ground_collider.h"

using namespace ch;

namespace {

// A 40 by 40 ground made from a collider instead of a nav surface, with buildings marked
// staticObstacle so that the bake cuts them out.
struct ColliderWorld {
  Scene scene{3};
  ColliderWorld() {
    SceneObject* g = scene.createObject("Ground");
    g->addComponent<GroundCollider>()->size = Vec2(40.f, 40.f);
  }
  BoxCollider* building(const Vec3& at, const Vec3& size) {
    SceneObject* o = scene.createObject("Building");
    o->setPosition(at);
    auto* b = o->addComponent<BoxCollider>();
    b->size = size;
    b->staticObstacle = true;
    return b;
  }
};

// Steps for at most 20 seconds and remembers whether the agent's centre was inside the rectangle
// around the origin after some step. It also ends on timeout, so the caller has to check arrived()
// itself.
bool walkEntersFootprint(Scene& scene, NavAgent* a, float halfX, float halfZ) {
  bool entered = false;
  for (int i = 0; i < 60 * 20 && !a->arrived(); ++i) {
    scene.step(1.0 / 60.0);
    Vec3 p = a->object().position();
    entered |= std::fabs(p.x) < halfX && std::fabs(p.z) < halfZ;
  }
  return entered;
}

}  // namespace

TEST(NavigationFromColliders, GroundAndStaticObstacleCollidersShapeTheMesh) {
  ColliderWorld w;
  // The footprint is x in [-1, 1] and z in [-4, 4], the half sizes given to walkEntersFootprint
  // below.
  w.building(Vec3(0, 1, 0), Vec3(2, 2, 8));
  Navigation& nav = w.scene.system<Navigation>();
  w.scene.notifySceneLoaded();
  ASSERT_TRUE(nav.hasMesh());
  EXPECT_EQ(nav.bakeStats().obstacles, 1);
  EXPECT_TRUE(nav.samplePosition(Vec3(15, 0, 15), 0.5f).has_value()) << "the ground collider is walkable";
  EXPECT_FALSE(nav.samplePosition(Vec3(0, 0, 0), 0.5f).has_value()) << "the building is cut out";

  SceneObject* o = w.scene.createObject("Walker");
  o->setPosition(Vec3(-8, 0, 0));
  NavAgent* a = o->addComponent<NavAgent>();
  ASSERT_TRUE(a->setDestination(Vec3(8, 0, 0)));
  EXPECT_FALSE(walkEntersFootprint(w.scene, a, 1.f, 4.f));
  EXPECT_TRUE(a->arrived());
}

TEST(NavigationFromColliders, ABuildingRaisedInPlayIsWalkedAround) {
  ColliderWorld w;
  BoxCollider* house = w.building(Vec3(0, 1, 0), Vec3(2, 2, 8));
  house->object().setActive(false);  // a pad's building, hidden until paid
  Navigation& nav = w.scene.system<Navigation>();
  w.scene.notifySceneLoaded();
  // Two corners are just start and end, so the inactive building leaves the straight line open.
  EXPECT_EQ(nav.findPath(Vec3(-8, 0, 0), Vec3(8, 0, 0)).corners.size(), 2u);

  house->object().setActive(true);
  // No bake is requested here: running frames is what brings the raised building into the mesh.
  w.scene.runFrames(2);
  EXPECT_EQ(nav.bakeStats().obstacles, 1);
  // A detour needs at least one corner between start and end.
  EXPECT_GE(nav.findPath(Vec3(-8, 0, 0), Vec3(8, 0, 0)).corners.size(), 3u);
}
