/*
 * Checks what ray and sphere casts find in a physics world, and how changes to radius, parent,
 * enabled state or layers reach later casts and reports. The CameraRay tests aim along one line
 * through a trigger and two boxes, then take things off that line or put them on it. The other
 * tests build their scene with the shared fixture's make(), call steps() where motion or reports
 * matter, and read what the recorders wrote to heard. Positions are picked so that expected
 * distances can be worked out by hand, and a cast needs no step before it to see a change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/camera.h"
#include "platform/physics/physics_fixture.h"

using namespace ch;

namespace {

// A camera at (0, 5, -10) looking at the origin; box Near at the origin, box Far behind it
// at z = 10 on the same line of sight, a trigger in front of both.
class CameraRay : public PhysicsTest {
 protected:
  void SetUp() override {
    camObj = make("Camera", Vec3(0.f, 5.f, -10.f));
    camObj->lookAt(Vec3(0.f));
    cam = camObj->addComponent<Camera>();
    nearBox = make("Near", Vec3(0.f));
    nearBox->addComponent<BoxCollider>()->size = Vec3(2.f);
    // Its own layer, so that a mask can drop this box and keep the far one, or drop layer 0 and
    // keep this one.
    nearBox->setLayer(3);
    farBox = make("Far", Vec3(0.f, -5.f, 10.f));
    farBox->addComponent<BoxCollider>()->size = Vec3(2.f);
    // Halfway between the camera and the origin, so exactly on the line. As a trigger it is passed
    // over unless a cast asks for triggers.
    SceneObject* fog = make("Fog", Vec3(0.f, 2.5f, -5.f));
    auto* t = fog->addComponent<SphereCollider>();
    t->isTrigger = true;
  }
  // Pixel (640, 360) is the middle of a 1280 by 720 screen, so the direction is the one lookAt()
  // set.
  Vec3 centreRay() const { return cam->screenPointToRayDirection(Vec2(640.f, 360.f), 1280, 720); }

  SceneObject *camObj, *nearBox, *farBox;
  Camera* cam;
};

TEST_F(CameraRay, HitsTheNearestOfTwoBoxes) {
  auto hit = world().raycast(camObj->position(), centreRay());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, nearBox);
  EXPECT_EQ(hit->collider, nearBox->getComponent<BoxCollider>());
  // The line from the camera (y = 5 - 5t, z = -10 + 10t) meets the near face z = -1 at y = 0.5.
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, -1.f, 1e-3f);
  EXPECT_NEAR(hit->distance, distance(camObj->position(), hit->point), 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);
}

TEST_F(CameraRay, LayerMaskTriggersAndLength) {
  const Vec3 from = camObj->position(), dir = centreRay();
  auto masked = world().raycast(from, dir, PhysicsWorld::kUnlimited, ~(1u << 3));
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->object, farBox) << "the near box's layer is masked out";
  // The last argument lets triggers count, and the fog then comes before both boxes.
  auto withTriggers = world().raycast(from, dir, PhysicsWorld::kUnlimited, PhysicsWorld::kAllLayers, true);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->object->name(), "Fog");
  // The near face is met sqrt(4.5² + 9²), about 10.06 units, from the camera, beyond the 5 allowed
  // here.
  EXPECT_FALSE(world().raycast(from, dir, 5.f)) << "too short to reach the near box";
  EXPECT_FALSE(world().raycast(from, -dir)) << "nothing behind the camera";
  EXPECT_FALSE(world().raycast(from, Vec3(0.f))) << "no direction, no hit";
}

// Casts between two steps reuse one synchronisation while nothing changes, and each sees
// whatever moved, came or went since the cast before it.
TEST_F(CameraRay, CastsBetweenStepsSeeEveryChangeSinceTheLastCast) {
  const Vec3 from = camObj->position(), dir = centreRay();
  // Casts afresh on each call along the same fixed line and gives a name even for a miss, so a
  // failed check prints what was found.
  auto first = [&]() -> std::string {
    auto hit = world().raycast(from, dir);
    return hit ? hit->object->name() : "nothing";
  };
  EXPECT_EQ(first(), "Near");
  EXPECT_EQ(first(), "Near") << "nothing changed";
  nearBox->setPosition(Vec3(20.f, 0.f, 0.f));
  EXPECT_EQ(first(), "Far") << "the near box moved out of the way";
  farBox->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(first(), "nothing") << "the far box's collider is off";
  farBox->getComponent<BoxCollider>()->setEnabled(true);
  EXPECT_EQ(first(), "Far");
  // At z = -8 the line is at y = 4, so the ball's centre is 0.5 to the side in x: radius 0.1
  // misses the line and radius 1 covers it.
  SceneObject* wall = make("Wall", Vec3(0.5f, 4.f, -8.f));
  wall->addComponent<SphereCollider>()->setRadius(0.1f);
  EXPECT_EQ(first(), "Far") << "a thin ball beside the line";
  wall->getComponent<SphereCollider>()->setRadius(1.f);
  EXPECT_EQ(first(), "Wall") << "grown into the line of sight";
}

TEST_F(CameraRay, SphereCastTouchesWhatARayMisses) {
  // A ray passing 1.3 above the near box's top misses it; a sphere of radius 0.5 does not.
  const Vec3 from(0.f, 2.3f, -10.f);
  // Dropping layer 0 leaves the near box, which SetUp() put on layer 3.
  EXPECT_FALSE(world().raycast(from, vec3::forward, 20.f, ~(1u << 0)));
  // The sphere's centre travels at y = 2.3, 1.3 above the top face at y = 1, so a radius of 1.5
  // reaches the box. The point reported lies on the box, not on the centre's path.
  auto hit = world().sphereCast(from, 1.5f, vec3::forward, 20.f, ~(1u << 0));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, nearBox);
  EXPECT_NEAR(hit->point.y, 1.f, 0.05f);
}

// Rays meet spheres, capsules and a body made of spheres where the geometry says, to a tenth
// of a millimetre, with the normal of the surface met; a ray that starts inside a shape or
// passes just beside it does not hit it.
TEST_F(PhysicsTest, RaysMeetRoundShapesExactly) {
  make("Ball", Vec3(0.f))->addComponent<SphereCollider>()->radius = 1.f;
  auto* pillar = make("Pillar", Vec3(5.f, 0.f, 0.f))->addComponent<CapsuleCollider>();
  pillar->radius = 0.5f;
  pillar->height = 3.f;  // the core from y = -1 to 1
  SceneObject* pair = make("Pair", Vec3(0.f, 0.f, 10.f));
  auto* left = pair->addComponent<SphereCollider>();
  left->center = Vec3(-1.f, 0.f, 0.f);
  left->radius = 0.5f;
  auto* right = pair->addComponent<SphereCollider>();
  right->center = Vec3(1.f, 0.f, 0.f);
  right->radius = 0.5f;
  // Both spheres sit under one body, yet a hit must still name the sphere that was met.
  pair->addComponent<Body>()->setKinematic(true);
  struct Case {
    const char* what;
    Vec3 from, dir;
    ch::Collider* collider;  // nullptr: no hit
    float distance;
    Vec3 normal;
  };
  // Ball off centre: at x = 0.6 the unit sphere's surface is at z = -0.8, so the ray from z = -5
  // travels 4.2. Pillar off its axis: the cap's centre is at y = 1, and 0.3 to the side the
  // surface is 0.4 above it, at y = 1.4, so the ray from y = 5 travels 3.6.
  const Case cases[] = {
      {"ball head on", {0, 0, -5}, {0, 0, 1}, nullptr, 4.f, {0, 0, -1}},
      {"ball off centre", {0.6f, 0, -5}, {0, 0, 1}, nullptr, 4.2f, {0.6f, 0, -0.8f}},
      {"just beside the ball", {1.01f, 0, -5}, {0, 0, 1}, nullptr, 0.f, {}},
      {"from inside the ball", {0, 0, 0}, {1, 0, 0}, nullptr, 0.f, {}},
      {"pillar's side", {5, 0.5f, -5}, {0, 0, 1}, pillar, 4.5f, {0, 0, -1}},
      {"pillar's top", {5, 5, 0}, {0, -1, 0}, pillar, 3.5f, {0, 1, 0}},
      {"pillar's top off its axis", {5.3f, 5, 0}, {0, -1, 0}, pillar, 3.6f, {0.6f, 0.8f, 0}},
      {"the pair's right ball", {1, 0, 5}, {0, 0, 1}, right, 4.5f, {0, 0, -1}},
      {"the pair's left ball", {-1.2f, 0, 5}, {0, 0, 1}, left, 5.f - std::sqrt(0.25f - 0.04f), {-0.4f, 0, -std::sqrt(0.84f)}},
  };
  ch::Collider* ball = scene.findPath("Ball")->getComponent<SphereCollider>();
  for (const Case& c : cases) {
    auto hit = world().raycast(c.from, c.dir, 20.f);
    // The distance decides what a row expects: 0 means the ball must not be hit. A null collider
    // stands for the ball, which the table cannot name because it is looked up afterwards.
    const bool wantHit = c.distance > 0.f;
    ch::Collider* want = c.collider ? c.collider : ball;
    if (!wantHit) {
      // Only the ball is ruled out, because both of these rays run on into something else: the one
      // beside it meets the pair's right ball, and the one from inside it meets the pillar at x =
      // 4.5.
      EXPECT_FALSE(hit && hit->collider == ball) << c.what;
      continue;
    }
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->collider, want) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
    // Holds because each direction in the table has length 1, so distance along the ray and units
    // in the world agree.
    EXPECT_NEAR(distance(hit->point, c.from + c.dir * c.distance), 0.f, 1e-4f) << c.what;
    EXPECT_NEAR(distance(hit->normal, c.normal), 0.f, 1e-4f) << c.what;
    // The list must start with the nearest hit. The off-centre ray at x = 0.6 also crosses the
    // pair's right ball further on, so the order matters there.
    auto all = world().raycastAll(c.from, c.dir, 20.f);
    ASSERT_FALSE(all.empty()) << c.what;
    EXPECT_EQ(all.front().collider, want) << c.what;
    EXPECT_NEAR(all.front().distance, c.distance, 1e-4f) << c.what;
  }
}

TEST_F(PhysicsTest, ASphereRadiusChangedAtRunTimeTakesEffect) {
  SceneObject* reach = make("Reach", Vec3(0.f));
  auto* s = reach->addComponent<SphereCollider>();
  s->radius = 1.f;
  s->isTrigger = true;
  record(reach);
  SceneObject* tree = make("Tree", Vec3(2.5f, 0.f, 0.f));  // its near face at x = 2
  tree->addComponent<BoxCollider>();
  tree->addComponent<Body>()->setKinematic(true);
  steps(3);
  EXPECT_TRUE(heard.empty());
  s->setRadius(3.f);
  // The sphere now reaches x = -3, which is 7 from the start at x = -10. Triggers must be asked
  // for, since this sphere is one.
  auto hit = world().raycast(Vec3(-10.f, 0.f, 0.f), vec3::right, PhysicsWorld::kUnlimited, PhysicsWorld::kAllLayers, true);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.f, 1e-3f) << "the ray sees the new radius at once";
  // The trigger grew from x = 1 past the tree's face at x = 2, so the first step reports the enter
  // and the second the inside.
  steps(2);
  ASSERT_EQ(heardBy("Reach").size(), 2u);
  EXPECT_EQ(heardBy("Reach")[0].kind, "enter");
  EXPECT_EQ(heardBy("Reach")[1].kind, "inside");
  s->setRadius(1.f);
  steps(1);
  EXPECT_EQ(heardBy("Reach").back().kind, "leave");
  EXPECT_THROW(s->setRadius(-1.f), std::invalid_argument);
}

TEST_F(PhysicsTest, AParentMoveCarriesItsChildsCollider) {
  SceneObject* parent = make("Cart", Vec3(0.f));
  SceneObject* child = scene.createObject("Crate", parent);
  child->setLocalPosition(Vec3(2.f, 0.f, 0.f));
  child->addComponent<BoxCollider>();
  // Casts straight down from 10 above the given spot, so the y of the hit is the height of the
  // box's top.
  auto down = [&](const Vec3& at) { return world().raycast(at + Vec3(0.f, 10.f, 0.f), -vec3::up); };
  ASSERT_TRUE(down(Vec3(2.f, 0.f, 0.f)));
  parent->setPosition(Vec3(0.f, 0.f, 10.f));
  EXPECT_FALSE(down(Vec3(2.f, 0.f, 0.f)));
  auto hit = down(Vec3(2.f, 0.f, 10.f));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, child);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
  // Scaling the parent scales the box and moves the child with it.
  parent->setLocalScale(Vec3(2.f));
  EXPECT_FALSE(down(Vec3(2.f, 0.f, 10.f)));
  // The local offset of 2 becomes 4 under the doubled scale, and the box's top rises from 0.5 to
  // 1.
  hit = down(Vec3(4.f, 0.f, 10.f));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 1.f, 1e-3f);
  // Turning the parent a quarter about y takes the child from +x to -z.
  parent->setRotation(euler(0.f, 90.f, 0.f));
  // The child is still 4 from the parent, now towards -z: 10 - 4 = 6.
  hit = down(Vec3(0.f, 0.f, 6.f));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, child);
}

TEST_F(PhysicsTest, AChildTriggerOfAMovingParentReports) {
  SceneObject* parent = make("Enemy", Vec3(-5.f, 0.f, 0.f));
  // Only the parent is moved; the trigger on its child has to follow. 80 steps of 0.1 take it from
  // x = -5 to x = 3, through the tower and out again, which is why the last report is a leave.
  parent->addComponent<Carrier>()->perStep = Vec3(0.1f, 0.f, 0.f);
  SceneObject* sense = scene.createObject("Sense", parent);
  auto* s = sense->addComponent<SphereCollider>();
  s->isTrigger = true;
  record(sense);
  SceneObject* tower = make("Tower", Vec3(0.f));  // static: never moves, has no body
  tower->addComponent<BoxCollider>();
  steps(80);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front().kind, "enter");
  EXPECT_EQ(heard.front().other, "Tower");
  EXPECT_EQ(heard.back().kind, "leave");
}

// One row of the layer test: the layers of ball and ground and whether they should meet. The name
// becomes the test's suffix.
struct LayerCase {
  const char* name;
  int ballLayer, groundLayer;
  bool collide;
};
class LayerMatrix : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrix, DecidesWhetherABallLandsOrFallsThrough) {
  const LayerCase& c = GetParam();
  // The rule is set once as (8, 9), and the rows try it both ways round, so it has to work in
  // either order.
  world().setLayerCollision(8, 9, false);
  ground()->setLayer(c.groundLayer);
  record(scene.findByName("Ground"));
  SceneObject* ball = make("Ball", Vec3(0.f, 1.f, 0.f));
  ball->setLayer(c.ballLayer);
  ball->addComponent<SphereCollider>();
  ball->addComponent<Body>();
  steps(60);
  if (c.collide) {
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
    EXPECT_FALSE(heard.empty());
  } else {
    // Nothing holds the ball, so 60 steps of 0.02 s drop it far below the ground's level.
    EXPECT_LT(ball->position().y, -1.f);
    EXPECT_TRUE(heard.empty());
  }
  EXPECT_EQ(world().layersCollide(c.ballLayer, c.groundLayer), c.collide);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerMatrix,
                         ::testing::Values(LayerCase{"SameLayer", 8, 8, true}, LayerCase{"Default", 0, 9, true},
                                           LayerCase{"MatrixOff", 9, 8, false}, LayerCase{"MatrixOffOtherWay", 8, 9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ChangingTheMatrixLaterLetsTheBallThrough) {
  ground()->setLayer(8);
  SceneObject* ball = make("Ball", Vec3(0.f, 1.f, 0.f));
  ball->setLayer(9);
  ball->addComponent<SphereCollider>();
  ball->addComponent<Body>();
  steps(60);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
  world().setLayerCollision(8, 9, false);
  // The ball has come to rest and may be asleep; waking it makes the following steps move it under
  // the new rule.
  ball->getComponent<Body>()->wakeUp();
  steps(60);
  EXPECT_LT(ball->position().y, -1.f);
  // Layers are bits of a 32-bit mask, so 31 is the highest and 32 is refused.
  EXPECT_THROW(world().setLayerCollision(32, 0, true), std::invalid_argument);
}

}  // namespace
