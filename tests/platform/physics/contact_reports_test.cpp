#include <gtest/gtest.h>

#include "platform/core/fields.h"
#include "platform/physics/physics_fixture.h"

using namespace ch;

namespace {

// A sphere carried along x through a 2-unit trigger box at the origin.  At step k the sphere
// is at x = -3.05 + 0.1 k, so it overlaps (|x| < 1.5) from step 16 to step 45.
enum class Mover { NoBody, KinematicBody, DynamicBodyWithoutGravity };

struct TriggerScene {
  SceneObject* volume;
  SceneObject* sphere;
};

TriggerScene buildTriggerScene(PhysicsTest& t, Scene& scene, Mover mover, ContactRecorder*& volumeRec,
                               ContactRecorder*& sphereRec, std::vector<Heard>& heard) {
  SceneObject* volume = scene.createObject("Volume");
  auto* box = volume->addComponent<BoxCollider>();
  box->size = Vec3(2.f);
  box->isTrigger = true;
  SceneObject* sphere = scene.createObject("Sphere");
  sphere->setPosition(Vec3(-3.05f, 0.f, 0.f));
  sphere->addComponent<SphereCollider>()->radius = 0.5f;
  if (mover != Mover::NoBody) {
    auto* b = sphere->addComponent<Body>();
    b->setKinematic(mover == Mover::KinematicBody);
    b->useGravity = false;
  }
  sphere->addComponent<Carrier>()->perStep = Vec3(0.1f, 0.f, 0.f);
  volumeRec = volume->addComponent<ContactRecorder>();
  volumeRec->log = &heard;
  sphereRec = sphere->addComponent<ContactRecorder>();
  sphereRec->log = &heard;
  (void)t;
  return {volume, sphere};
}

class TriggerCarry : public PhysicsTest, public ::testing::WithParamInterface<Mover> {};

TEST_P(TriggerCarry, EnterThenInsideOncePerStepThenLeaveOnBothSides) {
  ContactRecorder *vr, *sr;
  buildTriggerScene(*this, scene, GetParam(), vr, sr, heard);
  steps(60);
  for (const char* self : {"Volume", "Sphere"}) {
    SCOPED_TRACE(self);
    std::vector<Heard> got = heardBy(self);
    ASSERT_EQ(got.size(), 31u);  // steps 16..46
    EXPECT_EQ(got.front().kind, "enter");
    EXPECT_EQ(got.front().step, 16u);
    for (size_t i = 1; i + 1 < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, "inside") << "report " << i;
      EXPECT_EQ(got[i].step, 16u + i) << "one report per step";
    }
    EXPECT_EQ(got.back().kind, "leave");
    EXPECT_EQ(got.back().step, 46u);
    EXPECT_EQ(got.front().other, std::string(self) == "Volume" ? "Sphere" : "Volume");
    EXPECT_EQ(got.front().otherIsTrigger, std::string(self) == "Sphere");
  }
  EXPECT_EQ(world().pairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerCarry,
                         ::testing::Values(Mover::NoBody, Mover::KinematicBody, Mover::DynamicBodyWithoutGravity));

// Taking the sphere out mid-overlap, by deactivating its object or disabling its collider.
enum class Removal { DeactivateObject, DisableCollider };
class TriggerRemoval : public PhysicsTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(TriggerRemoval, DropsThePairWithoutLeavingAndStartsAfreshWhenBack) {
  ContactRecorder *vr, *sr;
  TriggerScene s = buildTriggerScene(*this, scene, Mover::KinematicBody, vr, sr, heard);
  steps(20);  // inside since step 16
  auto take = [&](bool back) {
    if (GetParam() == Removal::DeactivateObject) s.sphere->setActive(back);
    else s.sphere->getComponent<SphereCollider>()->setEnabled(back);
  };
  take(false);
  const size_t before = heard.size();
  steps(5);
  for (size_t i = before; i < heard.size(); ++i)
    ADD_FAILURE() << heard[i].self << " heard " << heard[i].kind << " at step " << heard[i].step;
  EXPECT_EQ(world().pairCount(), 0u);

  // Back inside the volume (it stood still while away or was still carried): a new overlap.
  s.sphere->setPosition(Vec3(0.f));
  take(true);
  steps(1);
  std::vector<Heard> got(heard.begin() + static_cast<long>(before), heard.end());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].kind, "enter");
  EXPECT_EQ(got[1].kind, "enter");
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerRemoval, ::testing::Values(Removal::DeactivateObject, Removal::DisableCollider));

TEST_F(PhysicsTest, ContactBeginDuringAndEndBetweenABodyAndTheGround) {
  SceneObject* g = ground();
  record(g);
  SceneObject* ball = make("Ball", Vec3(0.f, 1.5f, 0.f));
  ball->addComponent<SphereCollider>()->radius = 0.5f;
  ball->addComponent<Body>();
  record(ball);
  steps(100);  // falls 1 unit in about 0.45 s, then rests
  std::vector<Heard> onBall = heardBy("Ball"), onGround = heardBy("Ground");
  ASSERT_FALSE(onBall.empty());
  EXPECT_EQ(onBall.front().kind, "begin");
  EXPECT_GT(onBall.front().step, 15u);
  EXPECT_LT(onBall.front().step, 30u);
  EXPECT_EQ(onBall.front().other, "Ground");
  EXPECT_NEAR(onBall.front().normal.y, 1.f, 1e-3f) << "points from the ground towards the ball";
  EXPECT_NEAR(onBall.front().point.y, 0.f, 0.05f);
  ASSERT_EQ(onGround.size(), onBall.size());
  EXPECT_EQ(onGround.front().kind, "begin");
  EXPECT_EQ(onGround.front().step, onBall.front().step);
  EXPECT_NEAR(onGround.front().normal.y, -1.f, 1e-3f);
  for (size_t i = 1; i < onBall.size(); ++i) {
    EXPECT_EQ(onBall[i].kind, "during");
    EXPECT_EQ(onBall[i].step, onBall.front().step + i);
  }
  EXPECT_EQ(onBall.back().step, world().stepCount()) << "resting keeps the contact";
  EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);

  // Lifted clear: one end report on each side, then nothing.
  heard.clear();
  ball->setPosition(Vec3(0.f, 5.f, 0.f));
  steps(3);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].kind, "end");
  EXPECT_EQ(heard[1].kind, "end");
}

TEST_F(PhysicsTest, TwoSolidsWithoutABodyNeverReport) {
  SceneObject* a = make("A", Vec3(0.f));
  a->addComponent<BoxCollider>();
  record(a);
  SceneObject* b = make("B", Vec3(0.5f, 0.f, 0.f));
  b->addComponent<BoxCollider>();
  b->addComponent<Carrier>()->perStep = Vec3(0.f, 0.001f, 0.f);  // moving, but without a body
  record(b);
  steps(10);
  EXPECT_TRUE(heard.empty());
}

TEST_F(PhysicsTest, AHandlerDeactivatingTheOtherObjectStopsThePairAtOnce) {
  ContactRecorder *vr, *sr;
  buildTriggerScene(*this, scene, Mover::KinematicBody, vr, sr, heard);
  vr->deactivateOtherOnFirst = true;  // the volume is told first (lower component id)
  steps(30);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].self, "Volume");
  EXPECT_EQ(heard[0].kind, "enter");
  EXPECT_FALSE(scene.findByName("Sphere")->activeSelf());
}

TEST_F(PhysicsTest, AHandlerDestroyingTheOtherObjectEndsThePairWithoutTouchingIt) {
  // Solid contact and trigger overlap: the volume (lower id) is told first and removes the
  // sphere, whose side of the same report must then not be told at all.
  for (bool trigger : {true, false}) {
    SCOPED_TRACE(trigger ? "trigger" : "solid");
    Scene s(7);
    std::vector<Heard> log;
    SceneObject* volume = s.createObject("Volume");
    auto* box = volume->addComponent<BoxCollider>();
    box->size = Vec3(2.f);
    box->isTrigger = trigger;
    auto* vr = volume->addComponent<ContactRecorder>();
    vr->log = &log;
    vr->destroyOtherOnFirst = true;
    SceneObject* sphere = s.createObject("Sphere");
    sphere->setPosition(Vec3(0.f, 1.2f, 0.f));
    sphere->addComponent<SphereCollider>()->radius = 0.5f;
    sphere->addComponent<Body>()->useGravity = true;
    auto* sr = sphere->addComponent<ContactRecorder>();
    sr->log = &log;
    s.runFrames(30);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].self, "Volume");
    EXPECT_EQ(log[0].kind, trigger ? "enter" : "begin");
    EXPECT_EQ(s.findByName("Sphere"), nullptr);
    EXPECT_EQ(s.system<PhysicsWorld>().pairCount(), 0u);
  }
}

TEST_F(PhysicsTest, ReportsSkipComponentsWhoseObjectWentInactive) {
  ContactRecorder *vr, *sr;
  TriggerScene s = buildTriggerScene(*this, scene, Mover::KinematicBody, vr, sr, heard);
  sr->deactivateSelfOnFirst = true;
  auto* second = s.sphere->addComponent<ContactRecorder>();
  second->log = &heard;
  steps(30);
  // The volume heard the enter first; then the sphere's first recorder, which switched its
  // own object off, so neither its second recorder nor any later step heard anything.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].self, "Volume");
  EXPECT_EQ(heard[1].self, "Sphere");
}

TEST_F(PhysicsTest, ReportsComeInComponentIdOrder) {
  // Three balls in one trigger: the volume hears them in creation order each step.
  SceneObject* volume = make("Volume", Vec3(0.f));
  auto* v = volume->addComponent<BoxCollider>();
  v->size = Vec3(10.f);
  v->isTrigger = true;
  record(volume);
  for (const char* n : {"C", "A", "B"}) {
    SceneObject* o = make(n, Vec3(0.f));
    o->addComponent<SphereCollider>();
    o->addComponent<Body>()->useGravity = false;
  }
  steps(3);
  ASSERT_EQ(heard.size(), 9u);
  for (size_t step = 0; step < 3; ++step) {
    EXPECT_EQ(heard[step * 3 + 0].other, "C");
    EXPECT_EQ(heard[step * 3 + 1].other, "A");
    EXPECT_EQ(heard[step * 3 + 2].other, "B");
  }
}

TEST_F(PhysicsTest, ATriggerShownAroundABodyAtRestReportsIt) {
  // A floating body left alone long enough to fall asleep, then a trigger volume switched on
  // around it (a pad appearing under a hero who stands still): the pair is found at once.
  SceneObject* hero = make("Hero", Vec3(0.f, 1.f, 0.f));
  hero->addComponent<CapsuleCollider>();
  hero->addComponent<Body>()->useGravity = false;
  record(hero);
  SceneObject* pad = make("Pad", Vec3(0.2f, 0.f, 0.f));
  auto* box = pad->addComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = Vec3(3.f, 2.f, 3.f);
  box->center = Vec3(0.f, 1.f, 0.f);
  record(pad);
  pad->setActive(false);
  steps(200);  // four seconds at rest
  ASSERT_TRUE(heard.empty());
  pad->setActive(true);
  steps(3);
  std::vector<Heard> onHero = heardBy("Hero");
  ASSERT_EQ(onHero.size(), 3u);
  EXPECT_EQ(onHero[0].kind, "enter");
  EXPECT_EQ(onHero[0].other, "Pad");
  EXPECT_EQ(onHero[1].kind, "inside");
  EXPECT_EQ(onHero[2].kind, "inside");
  EXPECT_EQ(heardBy("Pad").size(), 3u);
}

// Trigger overlaps of spheres and capsules are decided from their cores: a carried collider
// of reach 0.5 meets a trigger sphere of radius 1 while the centres are closer than 1.5, the
// same steps as the box above.
enum class Round { Sphere, Capsule, LyingCapsule, TriggerSphere };

class RoundTrigger : public PhysicsTest, public ::testing::WithParamInterface<Round> {};

TEST_P(RoundTrigger, EntersAndLeavesWhenTheCoresAreWithinTheRadii) {
  SceneObject* volume = make("Volume", Vec3(0.f));
  auto* s = volume->addComponent<SphereCollider>();
  s->radius = 1.f;
  s->isTrigger = true;
  record(volume);
  SceneObject* mover = make("Mover", Vec3(-3.05f, 0.f, 0.f));
  switch (GetParam()) {
    case Round::Sphere:
    case Round::TriggerSphere: {
      auto* m = mover->addComponent<SphereCollider>();
      m->radius = 0.5f;
      m->isTrigger = GetParam() == Round::TriggerSphere;
      break;
    }
    case Round::Capsule:
    case Round::LyingCapsule: {
      // Upright, its axis passes the volume's centre; lying along z, its middle does.
      auto* m = mover->addComponent<CapsuleCollider>();
      m->radius = 0.5f;
      m->height = 3.f;
      m->direction = GetParam() == Round::Capsule ? 1 : 2;
      break;
    }
  }
  mover->addComponent<Carrier>()->perStep = Vec3(0.1f, 0.f, 0.f);
  record(mover);
  steps(60);
  for (const char* self : {"Volume", "Mover"}) {
    SCOPED_TRACE(self);
    std::vector<Heard> got = heardBy(self);
    ASSERT_EQ(got.size(), 31u);
    EXPECT_EQ(got.front().kind, "enter");
    EXPECT_EQ(got.front().step, 16u);
    EXPECT_EQ(got[1].kind, "inside");
    EXPECT_EQ(got.back().kind, "leave");
    EXPECT_EQ(got.back().step, 46u);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RoundTrigger,
                         ::testing::Values(Round::Sphere, Round::Capsule, Round::LyingCapsule, Round::TriggerSphere));

// Counts only the leaving report; the others are the defaults.
class LeaveCounter : public Component {
  CH_COMPONENT(LeaveCounter)
 public:
  int leaves = 0;
  void triggerLeave(const ContactInfo&) override { ++leaves; }
};
CH_REGISTER_COMPONENT(LeaveCounter) {}

TEST_F(PhysicsTest, AComponentIgnoringSomeReportsStillGetsTheOnesItHandles) {
  SceneObject* volume = make("Volume", Vec3(0.f));
  auto* s = volume->addComponent<SphereCollider>();
  s->radius = 1.f;
  s->isTrigger = true;
  auto* counter = volume->addComponent<LeaveCounter>();
  record(volume);
  SceneObject* mover = make("Mover", Vec3(-3.05f, 0.f, 0.f));
  mover->addComponent<SphereCollider>()->radius = 0.5f;
  auto* carrier = mover->addComponent<Carrier>();
  carrier->perStep = Vec3(0.1f, 0.f, 0.f);
  steps(60);
  EXPECT_EQ(counter->leaves, 1);
  EXPECT_EQ(heardBy("Volume").size(), 31u) << "the recorder beside it hears every report";
  carrier->perStep = Vec3(-0.1f, 0.f, 0.f);  // back through the volume
  steps(60);
  EXPECT_EQ(counter->leaves, 2);
  EXPECT_GT(heardBy("Volume").size(), 50u);
  EXPECT_EQ(heardBy("Volume").back().kind, "leave");
}

}  // namespace
