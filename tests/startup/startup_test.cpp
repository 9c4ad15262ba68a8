// The start-up services and the small scene behaviours, each in a scene built for it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "hero/cameramovement.h"
#include "platform/core/camera.h"
#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/services/analytics.h"
#include "platform/services/social_network.h"
#include "platform/ui/overlay_label.h"
#include "startup/cameralook.h"
#include "startup/init.h"
#include "startup/mobileutilescript.h"
#include "startup/ojig.h"
#include "startup/plantrotator.h"
#include "startup/turnonafterseconds.h"

namespace {

TEST(FrameTimeOverlay, AScreenOf1080PixelsGetsAStripAndFontOf21) {
  ch::Scene scene;
  scene.screenWidth = 1920;
  scene.screenHeight = 1080;
  ch::SceneObject* o = scene.createObject("Frame Time");
  auto* label = o->addComponent<ch::OverlayLabel>();
  o->addComponent<MobileUtileScript>();
  scene.runFrames(2);
  // Both expected sizes fit two percent of the screen height cut down to a whole number: 1080
  // gives 21.6 and so 21, and 720 gives 14.4 and so 14. Rounding to nearest would give 22 here.
  EXPECT_EQ(label->fontSize, 21);
  EXPECT_EQ(label->size.y, 21.f);
  EXPECT_EQ(label->size.x, 1920.f);
  EXPECT_EQ(label->color, (ch::Color{0.f, 0.f, 0.5f, 1.f}));
  EXPECT_EQ(MobileUtileScript::overlaySize(720), 14);
}

TEST(FrameTimeOverlay, ASteadyThirtyFramesASecondSettlesAt33Point3Ms) {
  ch::Scene scene;
  ch::SceneObject* o = scene.createObject("Frame Time");
  auto* label = o->addComponent<ch::OverlayLabel>();
  auto* meter = o->addComponent<MobileUtileScript>();
  scene.runFrames(1, 1.0 / 30.0);
  // More than 250 frames a second means a stored frame time under 4 ms, though the frame really
  // took 33.3 ms: the meter moves towards a new value gradually. The 200 frames that follow let it
  // come close enough for the rounded text to be exact.
  EXPECT_GT(1.f / meter->deltaTime, 250.f) << "still rising from 0: a very large rate";
  scene.runFrames(200, 1.0 / 30.0);
  EXPECT_EQ(label->text, "33.3 ms (30 fps)") << "nothing drawn: nothing to count";
  // A frame time of zero has no rate, so the text carries a dash where a division by zero would
  // otherwise show.
  EXPECT_EQ(MobileUtileScript::readout(0.f), "0.0 ms (- fps)");
  // Once a renderer draws, the readout counts what the last frame drew.
  scene.lastDrawn = ch::Scene::DrawStats{45, 36149};
  scene.runFrames(1, 1.0 / 30.0);
  // Large counts are shown in thousands with one decimal, 36149 as 36.1k, while the 12 triangles
  // below are written out in full.
  EXPECT_EQ(label->text, "33.3 ms (30 fps), 45 draws, 36.1k triangles");
  scene.lastDrawn = ch::Scene::DrawStats{3, 12};
  scene.runFrames(1, 1.0 / 30.0);
  EXPECT_EQ(label->text, "33.3 ms (30 fps), 3 draws, 12 triangles");
}

TEST(StartUp, InitStartsAnalyticsBesideTheSaveAndTheSocialNetwork) {
  const auto dir = std::filesystem::temp_directory_path() / ("crownhold-init-" + std::to_string(::getpid()));
  ch::Scene scene;
  auto& analytics = scene.runtime().service<ch::Analytics>();
  auto& social = scene.runtime().service<ch::SocialNetwork>();
  // The directory has to be set before the frame that starts the init component, because the
  // analytics file is expected there as soon as that frame is over.
  analytics.setSaveDirectory(dir);
  EXPECT_FALSE(analytics.initialised()) << "the runner names the place; start-up starts it";
  scene.createObject("Start-up")->addComponent<init>();
  scene.runFrames(1);
  EXPECT_TRUE(analytics.initialised());
  EXPECT_TRUE(social.initialised());
  EXPECT_TRUE(analytics.progressionComplete("1"));
  EXPECT_TRUE(std::filesystem::exists(dir / "analytics.jsonl"));
  std::filesystem::remove_all(dir);
}

// A hero body walking forward (+z) through a bush's trigger volume, seen by the camera rig.
struct Bush : ::testing::Test {
  ch::Scene scene;
  ch::SceneObject* hero = nullptr;
  ch::SceneObject* bush = nullptr;
  PlantRotator* plant = nullptr;
  // The hero starts 3 units from the bush. Their spheres touch at 0.3 + 1 = 1.3 units, so the two
  // frames at the end start every component with the bush untouched and at rest.
  void SetUp() override {
    ch::SceneObject* cam = scene.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->setPosition(ch::Vec3(0.f, 10.f, -10.f));
    cam->addComponent<ch::Camera>();
    hero = scene.createObject("Hero");
    hero->setTag("Player");
    hero->setPosition(ch::Vec3(0.f, 0.5f, -3.f));
    auto* body = hero->addComponent<ch::Body>();
    // A kinematic body stays where the test puts it: gravity does not pull it down between frames,
    // so setPosition alone decides whether it is inside the trigger.
    body->setKinematic(true);
    hero->addComponent<ch::SphereCollider>()->radius = 0.3f;
    cam->addComponent<cameramovement>()->target = hero;
    bush = scene.createObject("Bush");
    bush->setPosition(ch::Vec3(0.f, 0.5f, 0.f));
    auto* trigger = bush->addComponent<ch::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 1.f;
    plant = bush->addComponent<PlantRotator>();
    scene.runFrames(2);
  }
  // Degrees between the bush's present rotation and the one it had at rest, whichever way it
  // leans.
  float bent() { return ch::angle(bush->rotation(), plant->firstRot); }
};

TEST_F(Bush, BentTo30DegreesItStopsWhileTheHeroStaysAndReturnsOnceItLeaves) {
  EXPECT_TRUE(plant->itsStable);
  hero->setPosition(ch::Vec3(0.f, 0.5f, 0.f));
  scene.runFrames(60);
  EXPECT_TRUE(plant->playerIsAround);
  EXPECT_GE(bent(), 30.f);
  // The limit is checked between frames, so the last step may carry the bend a little past 30; a
  // step of 2 degrees or more would fail here.
  EXPECT_LT(bent(), 32.f) << "one frame's bend past 30 at most";
  const float held = bent();
  scene.runFrames(60);
  EXPECT_FLOAT_EQ(bent(), held) << "no more bending at 30 degrees";
  // Five units away is well outside the 1.3 at which the spheres touch. Three frames are enough
  // for the exit to be noticed but not for the bush to swing back, so it is free of the hero and
  // still unstable.
  hero->setPosition(ch::Vec3(0.f, 0.5f, 5.f));
  scene.runFrames(3);
  EXPECT_FALSE(plant->playerIsAround);
  EXPECT_FALSE(plant->itsStable);
  scene.runFrames(240);
  EXPECT_TRUE(plant->itsStable);
  EXPECT_LT(bent(), 4.f);
  EXPECT_GT(bent(), 0.f) << "it rests where it is, within 4 degrees";
}

TEST(OJigPulse, TheDefaultsPulseOnlyTheScaleXAndZAgainstY) {
  ch::Scene scene;
  ch::SceneObject* o = scene.createObject("Pickup");
  o->setLocalPosition(ch::Vec3(1.f, 2.f, 3.f));
  auto* jig = o->addComponent<OJig>();
  scene.runFrames(1);  // start, then the first frame's phase
  scene.runFrames(9);
  // The phase grows by 10 a second: ten frames at 60 a second give 100 / 60, about 1.667. Its sine
  // is about 0.995, so x and z come to about 1.00995 and y to about 0.99005.
  const float phase = jig->scaleTime;
  EXPECT_NEAR(phase, 10.f * 10.f / 60.f, 1e-4f);
  const float s = std::sin(phase) * 0.1f * 0.1f;
  EXPECT_NEAR(o->localScale().x, 1.f + s, 1e-6f);
  EXPECT_NEAR(o->localScale().y, 1.f - s, 1e-6f);
  EXPECT_NEAR(o->localScale().z, 1.f + s, 1e-6f);
  EXPECT_TRUE(ch::vecEqual(o->localPosition(), ch::Vec3(1.f, 2.f, 3.f)));
  EXPECT_TRUE(ch::rotationEqual(o->localRotation(), ch::identityRotation()));
}

TEST(Billboard, FacesTheMainCameraUpright) {
  ch::Scene scene;
  ch::SceneObject* cam = scene.createObject("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<ch::Camera>();
  cam->setPosition(ch::Vec3(0.f, 0.f, -10.f));
  ch::SceneObject* sign = scene.createObject("Sign");
  sign->setPosition(ch::Vec3(10.f, 0.f, 0.f));
  sign->addComponent<CameraLook>();
  scene.runFrames(1);
  const ch::Vec3 f = sign->forward();
  // From the sign at (10, 0, 0) to the camera at (0, 0, -10) is (-10, 0, -10), which at length 1
  // is -0.7071 on both axes: the sign's forward points at the camera, not away from it.
  EXPECT_NEAR(f.x, -0.7071f, 1e-4f);
  EXPECT_NEAR(f.z, -0.7071f, 1e-4f);
  EXPECT_NEAR(sign->up().y, 1.f, 1e-4f);
}

TEST(DelayedBody, HeldStillFor14SecondsThenFalls) {
  ch::Scene scene;
  ch::SceneObject* crate = scene.createObject("Crate");
  crate->setPosition(ch::Vec3(0.f, 5.f, 0.f));
  auto* body = crate->addComponent<ch::Body>();
  crate->addComponent<ch::BoxCollider>();
  crate->addComponent<TurnOnAfterSeconds>();
  scene.run(13.9);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FLOAT_EQ(crate->position().y, 5.f);
  // This brings the total to 14.5 s, which leaves about half a second of falling after the body is
  // released, enough to see the height drop.
  scene.run(0.6);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_LT(crate->position().y, 5.f);
}

}  // namespace
