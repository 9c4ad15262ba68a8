#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/camera.h"
#include "platform/physics/physics_fixture.h"

using namespace ch;

namespace {

// Twelve small boxes in a ring of radius 0.5 around a centre just above the ground, each
// given the burst the pickups use (force 30, radius 5, upward modifier 1, force mode).
std::vector<SceneObject*> burst(PhysicsTest& t, Scene& scene) {
  (void)t;
  SceneObject* g = scene.createObject("Ground");
  g->addComponent<GroundCollider>()->size = Vec2(100.f, 100.f);
  const Vec3 centre(0.f, 0.3f, 0.f);
  std::vector<SceneObject*> out;
  for (int i = 0; i < 12; ++i) {
    float a = static_cast<float>(i) * 3.14159265f / 6.f;
    SceneObject* o = scene.createObject("Pickup" + std::to_string(i));
    o->setPosition(centre + Vec3(0.5f * std::cos(a), 0.f, 0.5f * std::sin(a)));
    o->addComponent<BoxCollider>()->size = Vec3(0.2f);
    auto* b = o->addComponent<Body>();
    b->mass = 0.1f;
    b->addExplosionForce(30.f, centre, 5.f, 1.f, ForceMode::Force);
    out.push_back(o);
  }
  return out;
}

float horizontal(const Vec3& p) { return std::sqrt(p.x * p.x + p.z * p.z); }

TEST_F(PhysicsTest, TwelvePickupsBurstApartFallAndRestOnTheGround) {
  std::vector<SceneObject*> pickups = burst(*this, scene);
  steps(1);
  for (SceneObject* p : pickups) {
    Vec3 v = p->getComponent<Body>()->velocity();
    // 30 * 0.02 / 0.1 = 6 units/s at the centre, 0.9 of it at 0.5 units; outwards and up.
    EXPECT_NEAR(magnitude(v), 6.f * 0.9f, 0.3f) << p->name();
    EXPECT_GT(v.y, 0.f);
    EXPECT_GT(glm::dot(Vec3(v.x, 0, v.z), Vec3(p->position().x, 0, p->position().z)), 0.f) << "outwards";
  }
  float highest = 0.f;
  for (int i = 0; i < 25; ++i) {
    steps(1);
    for (SceneObject* p : pickups) highest = std::max(highest, p->position().y);
  }
  EXPECT_GT(highest, 1.f) << "they fly up";
  steps(250);  // 5 s more
  Vec3 mean(0.f);
  for (SceneObject* p : pickups) {
    SCOPED_TRACE(p->name());
    EXPECT_NEAR(p->position().y, 0.1f, 0.03f) << "rests on the ground";
    EXPECT_LT(magnitude(p->getComponent<Body>()->velocity()), 0.05f);
    EXPECT_GT(horizontal(p->position()), 1.f) << "flew apart";
    mean += p->position() / 12.f;
  }
  EXPECT_LT(horizontal(mean), 0.5f) << "spread evenly around the centre";
}

TEST_F(PhysicsTest, TheSameBurstGivesTheSamePlacementsBitForBit) {
  burst(*this, scene);
  steps(150);
  Scene other(7);
  {
    SceneObject* g = other.createObject("Ground");
    g->addComponent<GroundCollider>()->size = Vec2(100.f, 100.f);
  }
  // Rebuild the same burst in a second scene.
  const Vec3 centre(0.f, 0.3f, 0.f);
  for (int i = 0; i < 12; ++i) {
    float a = static_cast<float>(i) * 3.14159265f / 6.f;
    SceneObject* o = other.createObject("Pickup" + std::to_string(i));
    o->setPosition(centre + Vec3(0.5f * std::cos(a), 0.f, 0.5f * std::sin(a)));
    o->addComponent<BoxCollider>()->size = Vec3(0.2f);
    auto* b = o->addComponent<Body>();
    b->mass = 0.1f;
    b->addExplosionForce(30.f, centre, 5.f, 1.f, ForceMode::Force);
  }
  while (other.system<PhysicsWorld>().stepCount() < 150) other.step(0.02);
  // The second scene has no ground object first; compare the pickups only.
  for (int i = 0; i < 12; ++i) {
    Vec3 a = scene.findByName("Pickup" + std::to_string(i))->position();
    Vec3 b = other.findByName("Pickup" + std::to_string(i))->position();
    EXPECT_EQ(a, b) << i;
  }
  EXPECT_EQ(scene.placementHash(), other.placementHash());
}

struct ExplosionCase {
  const char* name;
  Vec3 bodyAt;
  float radius;
  float upwards;
  ForceMode mode;
  Vec3 expected;  // velocity change for a body of mass 2
};

class ExplosionForce : public PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionForce, FallsOffLinearlyAndAimsFromTheLoweredCentre) {
  const ExplosionCase& c = GetParam();
  SceneObject* o = make("Body", c.bodyAt);
  o->addComponent<SphereCollider>();
  auto* b = o->addComponent<Body>();
  b->mass = 2.f;
  b->useGravity = false;
  b->addExplosionForce(10.f, Vec3(0.f), c.radius, c.upwards, c.mode);
  const Vec3 v = b->velocity();
  EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
  EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
  EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
  steps(1);  // and the simulation takes it over unchanged
  EXPECT_NEAR(b->velocity().x, c.expected.x, 1e-3f);
  EXPECT_NEAR(o->position().x, c.bodyAt.x + c.expected.x * 0.02f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExplosionForce,
    ::testing::Values(
        // 3 units out of radius 4: a quarter of the force.  Force: 10 * 0.25 * 0.02 / 2.
        ExplosionCase{"Force", Vec3(3, 0, 0), 4.f, 0.f, ForceMode::Force, Vec3(0.025f, 0, 0)},
        ExplosionCase{"Impulse", Vec3(3, 0, 0), 4.f, 0.f, ForceMode::Impulse, Vec3(1.25f, 0, 0)},
        ExplosionCase{"VelocityChange", Vec3(3, 0, 0), 4.f, 0.f, ForceMode::VelocityChange, Vec3(2.5f, 0, 0)},
        ExplosionCase{"Acceleration", Vec3(3, 0, 0), 4.f, 0.f, ForceMode::Acceleration, Vec3(0.05f, 0, 0)},
        // Upward modifier 3: aimed from (0, -3, 0), so at 45 degrees up; falloff still from the centre.
        ExplosionCase{"Upwards", Vec3(3, 0, 0), 4.f, 3.f, ForceMode::VelocityChange,
                      Vec3(2.5f * 0.70710678f, 2.5f * 0.70710678f, 0)},
        ExplosionCase{"OutsideRadius", Vec3(5, 0, 0), 4.f, 0.f, ForceMode::VelocityChange, Vec3(0)},
        ExplosionCase{"RadiusZeroHasNoFalloff", Vec3(30, 0, 0), 0.f, 0.f, ForceMode::VelocityChange, Vec3(10, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, KinematicSwitchStopsGravityAndSwitchingBackFallsFromRest) {
  SceneObject* o = make("Body", Vec3(0.f, 10.f, 0.f));
  o->addComponent<SphereCollider>();
  auto* b = o->addComponent<Body>();
  steps(10);
  EXPECT_LT(b->velocity().y, -1.5f);
  b->setKinematic(true);
  steps(1);
  const float heldAt = o->position().y;
  steps(30);
  EXPECT_EQ(o->position().y, heldAt);
  EXPECT_EQ(b->velocity(), Vec3(0.f));
  b->addForce(Vec3(0.f, 100.f, 0.f), ForceMode::VelocityChange);  // ignored while kinematic
  steps(5);
  EXPECT_EQ(o->position().y, heldAt);

  b->setKinematic(false);
  steps(1);
  EXPECT_NEAR(b->velocity().y, -9.81f * 0.02f, 1e-4f) << "falls again, from rest";
  EXPECT_LT(o->position().y, heldAt);
}

TEST_F(PhysicsTest, AKinematicBodyFollowsItsObjectAndPushesDynamicOnes) {
  ground();
  SceneObject* pusher = make("Pusher", Vec3(-3.f, 0.5f, 0.f));
  pusher->addComponent<BoxCollider>();
  pusher->addComponent<Body>()->setKinematic(true);
  pusher->addComponent<Carrier>()->perStep = Vec3(0.05f, 0.f, 0.f);
  SceneObject* crate = make("Crate", Vec3(0.f, 0.5f, 0.f));
  crate->addComponent<BoxCollider>();
  crate->addComponent<Body>();
  steps(100);  // the pusher ends at x = 2
  EXPECT_NEAR(pusher->position().x, 2.f, 1e-3f);
  EXPECT_GT(crate->position().x, 2.5f) << "pushed ahead";
}

// The hero walks into a wall by setting its own position every step.
class HeroAgainstWall : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HeroAgainstWall, StaysOutsideTheWall) {
  const bool kinematic = GetParam();
  ground();
  SceneObject* wall = make("Wall", Vec3(5.f, 2.f, 0.f));
  wall->addComponent<BoxCollider>()->size = Vec3(1.f, 4.f, 10.f);  // near face at x = 4.5
  SceneObject* hero = make("Hero", Vec3(0.f, 1.f, 0.f));
  auto* cap = hero->addComponent<CapsuleCollider>();
  cap->radius = 0.5f;
  cap->height = 2.f;
  auto* b = hero->addComponent<Body>();
  b->character = true;
  b->freezeRotation = true;
  b->setKinematic(kinematic);
  hero->addComponent<Carrier>()->perStep = Vec3(0.15f, 0.f, 0.01f);  // 7.5 units/s, a little sideways
  float furthest = 0.f;
  for (int i = 0; i < 120; ++i) {
    steps(1);
    furthest = std::max(furthest, hero->position().x);
  }
  EXPECT_LE(furthest, 4.0f + 0.01f) << "never inside the wall";
  EXPECT_GT(hero->position().x, 3.9f) << "stands against it";
  EXPECT_NEAR(hero->position().z, 1.2f, 0.05f) << "slides along it";
  EXPECT_NEAR(hero->position().y, 1.f, 0.05f) << "on the ground, not lifted";
}

// Into a low round obstacle (a rock's sphere, its centre below the hero's), and standing in
// one that comes back round it: pushed aside, never up onto it.
TEST_P(HeroAgainstWall, IsPushedAsideByARoundObstacleNotLiftedOntoIt) {
  ground();
  SceneObject* rock = make("Rock", Vec3(3.f, 0.3f, 0.f));
  rock->addComponent<SphereCollider>()->radius = 0.8f;
  SceneObject* hero = make("Hero", Vec3(0.f, 1.f, 0.f));
  auto* cap = hero->addComponent<CapsuleCollider>();
  cap->radius = 0.5f;
  cap->height = 2.f;
  auto* b = hero->addComponent<Body>();
  b->character = true;
  b->freezeRotation = true;
  b->useGravity = false;
  b->setKinematic(GetParam());
  hero->addComponent<Carrier>()->perStep = Vec3(0.1f, 0.f, 0.f);
  steps(90);
  EXPECT_LT(hero->position().x, 3.f - 1.2f) << "stands against it";
  EXPECT_NEAR(hero->position().y, 1.f, 0.01f) << "not lifted onto it";
  hero->getComponent<Carrier>()->perStep = Vec3(0.f);
  hero->setPosition(Vec3(3.4f, 1.f, 0.2f));  // the rock grows back round the hero
  steps(5);
  EXPECT_GT(ch::distance(Vec3(hero->position().x, 0.f, hero->position().z), Vec3(3.f, 0.f, 0.f)), 1.2f) << "out of it";
  EXPECT_NEAR(hero->position().y, 1.f, 0.01f) << "beside it, not on top";
  const Vec3 rest = hero->position();
  steps(60);
  EXPECT_LT(ch::distance(hero->position(), rest), 1e-3f) << "no speed left from the contacts: it stays";
}

INSTANTIATE_TEST_SUITE_P(Modes, HeroAgainstWall, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Kinematic" : "Dynamic"; });

TEST_F(PhysicsTest, BadBodyValuesFailNamingTheObject) {
  SceneObject* o = make("Crate", Vec3(0.f));
  o->addComponent<BoxCollider>();
  o->setActive(false);
  auto* b = o->addComponent<Body>();
  b->mass = 0.f;
  try {
    o->setActive(true);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Body on 'Crate'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("mass"), std::string::npos) << e.what();
  }
}

}  // namespace

namespace {

TEST_F(PhysicsTest, DragSlowsEachStepByOneOverOnePlusDragTimesStep) {
  SceneObject* o = make("Body", Vec3(0.f));
  o->addComponent<SphereCollider>();
  auto* b = o->addComponent<Body>();
  b->useGravity = false;
  b->drag = 2.f;
  b->setVelocity(Vec3(10.f, 0.f, 0.f));
  steps(1);
  EXPECT_NEAR(b->velocity().x, 10.f / 1.04f, 1e-3f);
  b->drag = 0.f;  // changed at run time
  steps(1);
  EXPECT_NEAR(b->velocity().x, 10.f / 1.04f, 1e-3f);
}

}  // namespace

// A pickup's round: it lands, flies with its collider off as a kinematic body (out of the
// simulation: nothing touches it, casts pass through), and once back to a dynamic body
// with its collider it falls and lands again, reported afresh.
TEST_F(PhysicsTest, ABodyFlyingWithoutItsColliderTouchesNothingAndLandsAgainAfter) {
  ground();
  ch::SceneObject* token = make("Token", ch::Vec3(0, 2, 0));
  auto* box = token->addComponent<ch::BoxCollider>();
  box->size = ch::Vec3(0.5f);
  auto* body = token->addComponent<ch::Body>();
  record(token);
  steps(60);
  ASSERT_FALSE(heardBy("Token").empty());
  EXPECT_EQ(heardBy("Token").front().kind, "begin");
  EXPECT_NEAR(token->position().y, 0.25f, 0.05f);

  box->setEnabled(false);
  body->setKinematic(true);
  token->setPosition(ch::Vec3(0, 3, 0));
  heard.clear();
  steps(10);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(token->position(), ch::Vec3(0, 3, 0)) << "kinematic: it stays where it is put";
  auto hit = world().raycast(ch::Vec3(0, 10, 0), ch::Vec3(0, -1, 0));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object->name(), "Ground") << "the cast passes the flying token";

  box->setEnabled(true);
  body->setKinematic(false);
  steps(80);
  ASSERT_FALSE(heardBy("Token").empty());
  EXPECT_EQ(heardBy("Token").front().kind, "begin");
  EXPECT_EQ(heardBy("Token").front().other, "Ground");
  EXPECT_NEAR(token->position().y, 0.25f, 0.05f);
}

// Many bodies resting in one heap: taking every other one out of the world (Bullet keeps
// each object's pairs indexed) leaves the rest reporting their contacts step by step, and
// bringing them back makes them touch again.
TEST_F(PhysicsTest, TakingHalfAHeapOutLeavesTheOtherHalfTouching) {
  ground();
  std::vector<ch::SceneObject*> heap;
  for (int i = 0; i < 40; ++i) {
    ch::SceneObject* o = make("B" + std::to_string(i),
                              ch::Vec3(static_cast<float>(i % 8) * 0.9f - 3.6f, 0.5f + static_cast<float>(i / 8) * 1.05f, 0));
    o->addComponent<ch::BoxCollider>()->size = ch::Vec3(1.f);
    o->addComponent<ch::Body>();
    heap.push_back(o);
  }
  record(heap[0]);
  steps(100);
  const size_t touching = world().pairCount();
  ASSERT_GT(touching, 40u);
  for (size_t i = 1; i < heap.size(); i += 2) heap[i]->setActive(false);
  heard.clear();
  steps(5);
  const size_t half = world().pairCount();
  EXPECT_LT(half, touching);
  EXPECT_GT(half, 0u);
  ASSERT_FALSE(heardBy("B0").empty());
  EXPECT_EQ(heardBy("B0").back().kind, "during") << "B0 still lies on the ground";
  for (size_t i = 1; i < heap.size(); i += 2) heap[i]->setActive(true);
  steps(100);
  EXPECT_GT(world().pairCount(), half + 10) << "back, they touch again";
}
