/*
 * Checks colliders beyond plain casting: a mesh used as ground, the world-space triangles of a
 * box, the errors raised for bad settings, and a body's motion across being switched off and on.
 * Bad settings are written while the object is inactive and found when it is activated, so the
 * order of those calls is part of the test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/physics_fixture.h"

using namespace ch;

namespace {

TEST_F(PhysicsTest, ABallRestsOnAMeshAndRaysHitIt) {
  SceneObject* terrain = make("Terrain", Vec3(0.f, 1.f, 0.f));
  auto* m = terrain->addComponent<MeshCollider>();
  // A flat 20 by 20 square made of two triangles, wound so that their normals point up. Its own y
  // is 0; the object lifts it to y = 1, so a ball of radius 0.5 rests at 1.5.
  m->setMesh({Vec3(-10, 0, -10), Vec3(-10, 0, 10), Vec3(10, 0, 10), Vec3(10, 0, -10)}, {0, 1, 2, 0, 2, 3});
  // Puts the mesh in the world's groundColliders(), which is checked below.
  m->ground = true;
  SceneObject* ball = make("Ball", Vec3(2.f, 3.f, 2.f));
  ball->addComponent<SphereCollider>();
  ball->addComponent<Body>();
  steps(100);
  EXPECT_NEAR(ball->position().y, 1.5f, 0.02f);
  auto hit = world().raycast(Vec3(-3.f, 5.f, -3.f), -vec3::up);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, m);
  EXPECT_NEAR(hit->distance, 4.f, 1e-3f);
  ASSERT_EQ(world().groundColliders().size(), 1u);
  EXPECT_EQ(world().groundColliders()[0], m);
}

TEST_F(PhysicsTest, WorldTrianglesFollowPlacementRotationAndScale) {
  SceneObject* house = make("House", Vec3(10.f, 0.f, 0.f));
  house->setRotation(euler(0.f, 90.f, 0.f));
  house->setLocalScale(Vec3(2.f));
  auto* box = house->addComponent<BoxCollider>();
  box->size = Vec3(1.f, 2.f, 4.f);
  box->center = Vec3(0.f, 1.f, 0.f);
  box->staticObstacle = true;
  std::vector<Vec3> tris;
  box->worldTriangles(tris);
  // Six faces of two triangles, three corners each: 6 * 2 * 3 = 36 points.
  ASSERT_EQ(tris.size(), 36u);
  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vec3& p : tris) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Local x 1 and z 4, doubled and turned a quarter: 8 along world x, 2 along world z.
  EXPECT_NEAR(hi.x - lo.x, 8.f, 1e-4f);
  EXPECT_NEAR(hi.z - lo.z, 2.f, 1e-4f);
  EXPECT_NEAR(lo.y, 0.f, 1e-4f);
  // The box spans local y 0 to 2 because its centre is raised by 1; the scale doubles that to 0 to
  // 4.
  EXPECT_NEAR(hi.y, 4.f, 1e-4f);
  EXPECT_NEAR((lo.x + hi.x) / 2.f, 10.f, 1e-4f);

  SceneObject* fence = make("Fence", Vec3(0.f));
  fence->addComponent<BoxCollider>();  // not an obstacle
  SceneObject* zone = make("Zone", Vec3(0.f));
  auto* z = zone->addComponent<BoxCollider>();
  z->isTrigger = true;
  z->staticObstacle = true;  // triggers never block
  std::vector<Collider*> obstacles = world().staticObstacles();
  ASSERT_EQ(obstacles.size(), 1u);
  EXPECT_EQ(obstacles[0], box);
}

// A way to spoil an object and the text its error must contain.
struct BadCase {
  const char* name;
  std::function<void(SceneObject*)> add;
  const char* mentions;
};
class BadCollider : public PhysicsTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadCollider, FailsOnActivationNamingTheObjectAndValue) {
  SceneObject* o = make("Broken", Vec3(0.f));
  // Inactive while the component is added and changed, so the wrong values are already in place
  // when setActive(true) checks them.
  o->setActive(false);
  GetParam().add(o);
  try {
    o->setActive(true);
    // Reached only if activation throws nothing; FAIL() then ends the test.
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("on 'Broken'"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().mentions), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCollider,
    ::testing::Values(
        BadCase{"NegativeBox", [](SceneObject* o) { o->addComponent<BoxCollider>()->size = Vec3(1, -1, 1); }, "size"},
        BadCase{"NegativeSphere", [](SceneObject* o) { o->addComponent<SphereCollider>()->radius = -2.f; }, "radius"},
        BadCase{"CapsuleAxis", [](SceneObject* o) { o->addComponent<CapsuleCollider>()->direction = 3; }, "direction"},
        BadCase{"MeshIndex",
                [](SceneObject* o) {
                  auto* m = o->addComponent<MeshCollider>();
                  m->vertices = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)};
                  // Three vertices allow indices 0 to 2, so 5 is out of range, and the error must
                  // give both its position and its value.
                  m->indices = {0, 1, 5};
                },
                "indices[2] = 5"},
        BadCase{"MeshOnDynamicBody",
                [](SceneObject* o) {
                  auto* m = o->addComponent<MeshCollider>();
                  m->vertices = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)};
                  m->indices = {0, 1, 2};
                  // The mesh itself is valid here; the error comes from pairing it with a body
                  // that is not kinematic.
                  o->addComponent<Body>();
                },
                "dynamic Body"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ABodyDisabledAndEnabledKeepsItsMotion) {
  SceneObject* ball = make("Ball", Vec3(0.f, 50.f, 0.f));
  ball->addComponent<SphereCollider>();
  auto* b = ball->addComponent<Body>();
  // Without gravity the velocity stays at 1 along x, so 10 steps of 0.02 s move the ball 0.2.
  b->useGravity = false;
  b->setVelocity(Vec3(1.f, 0.f, 0.f));
  steps(10);
  ball->setActive(false);
  steps(10);
  EXPECT_NEAR(ball->position().x, 0.2f, 1e-4f) << "an inactive body stays put";
  ball->setActive(true);
  steps(10);
  // 20 active steps in all give 0.4; a velocity lost while inactive would leave the ball at 0.2.
  EXPECT_NEAR(ball->position().x, 0.4f, 1e-4f);
  EXPECT_NEAR(b->velocity().x, 1.f, 1e-4f);
}

}  // namespace
