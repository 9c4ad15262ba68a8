// The camera rig's chase rates and the precedence of its modes, one physics step at a time.
#include <gtest/gtest.h>

#include "hero/cameramovement.h"
#include "hero/player.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "support/scenario.h"

namespace {

// Holds a camera rig and a bare hero object at rest relative to each other, so that each test can
// displace one thing and measure the camera's answer.
class CameraRig : public ::testing::Test {
 protected:
  ch::test::Scenario run{2};
  ch::Scene& scene = run.scene();
  ch::SceneObject* cam = nullptr;
  ch::SceneObject* hero = nullptr;
  cameramovement* rig = nullptr;
  // Serves both as the camera's starting position and as the expected offset; the two agree
  // because the hero is created at the origin.
  const ch::Vec3 offset{0.f, 10.f, -8.f};

  void SetUp() override {
    cam = &run.addMainCamera(offset)->object();
    rig = cam->addComponent<cameramovement>();
    hero = scene.createObject("Hero");
    rig->target = hero;
    // This has to run before a test moves the hero, or the rig would record a different offset.
    scene.step(0.02);  // start: the offset comes from the layout
  }
  // One frame holding exactly one physics step; the camera's move in it.
  ch::Vec3 stepOnce() {
    ch::Vec3 before = cam->position();
    scene.step(0.02);
    return cam->position() - before;
  }
};

TEST_F(CameraRig, OffsetComesFromTheLayout) { EXPECT_TRUE(ch::vecEqual(rig->offset, offset)); }

TEST_F(CameraRig, ChasesFastWhenNearAndSlowWhenFar) {
  struct Case {
    float shift;
    float rate;
  } cases[] = {{1.5f, 6.5f}, {1.99f, 6.5f}, {2.5f, 2.5f}, {10.f, 2.5f}};
  for (const auto& c : cases) {
    // Puts the camera back at its resting place first, so the gap it has to close is exactly the
    // shift and nothing is left over from the previous case.
    cam->setPosition(hero->position() + offset);
    hero->setPosition(hero->position() + ch::Vec3(c.shift, 0.f, 0.f));
    ch::Vec3 moved = stepOnce();
    // A shift of 1.5 gives 1.5 * 6.5 * 0.02 = 0.195, while the larger 2.5 gives only 2.5 * 2.5 *
    // 0.02 = 0.125.
    EXPECT_NEAR(moved.x, c.shift * c.rate * 0.02f, 1e-4f) << "shift " << c.shift;
  }
}

TEST_F(CameraRig, OverviewBeatsShowAndShowBeatsFollow) {
  ch::SceneObject* poi = scene.createObject("Point of interest");
  poi->setPosition(ch::Vec3(20.f, 0.f, 20.f));
  hero->setPosition(ch::Vec3(-5.f, 0.f, 0.f));
  run.store().setInt("zone", 3);

  rig->showobj = poi;
  rig->onshow();
  rig->showzone = true;
  ch::Vec3 here = cam->position();
  ch::Vec3 moved = stepOnce();
  // The overview's goal ignores both hero and point of interest: from (0, 10, -8) towards (0, 50,
  // -40), one step covers 5% of the way, (0, 2, -1.6).
  EXPECT_TRUE(ch::vecEqual(moved, (offset * 5.f - here) * (2.5f * 0.02f)));

  rig->showzone = false;
  here = cam->position();
  moved = stepOnce();
  EXPECT_TRUE(ch::vecEqual(moved, (poi->position() + offset - here) * (2.5f * 0.02f)));

  rig->showobj = nullptr;  // a show with nothing to show holds the camera still
  EXPECT_TRUE(ch::vecEqual(stepOnce(), ch::Vec3(0.f)));

  scene.run(3.1);  // the show ends by its delayed call; following again
  EXPECT_FALSE(rig->show);
  here = cam->position();
  moved = stepOnce();
  // The slow rate applies because the camera, about 6.3 units from its place behind the hero when
  // the show ends, has had too little time to come near.
  EXPECT_TRUE(ch::vecEqual(moved, (hero->position() + offset - here) * (2.5f * 0.02f)));
}

TEST_F(CameraRig, GuideShowNeedsAnActiveGoalAndIsRefusedDuringAShow) {
  ch::SceneObject* goals = scene.createObject("Goals");
  ch::SceneObject* done = scene.createObject("Done", goals);
  ch::SceneObject* next = scene.createObject("Next", goals);
  done->setActive(false);
  next->setActive(false);
  rig->shiftobj = goals;
  auto* p = hero->addComponent<Player>();
  ch::SceneObject* arrow = scene.createObject("Arrow");
  arrow->setActive(false);
  p->guidearrow = arrow;
  scene.step(0.02);

  rig->onshowguide();
  EXPECT_FALSE(rig->show);

  next->setActive(true);
  rig->onshowguide();
  EXPECT_TRUE(rig->show);
  EXPECT_EQ(rig->showobj, next);
  EXPECT_EQ(p->guideobj, next);
  EXPECT_TRUE(arrow->activeSelf());

  // Done precedes Next among the goals, so an accepted second call would switch to it; showobj
  // staying on Next shows the refusal.
  done->setActive(true);
  rig->onshowguide();  // refused while the first show runs
  EXPECT_EQ(rig->showobj, next);
}

TEST_F(CameraRig, MountingSwapsTheHeroes) {
  ch::SceneObject* rider = scene.createObject("Rider");
  rider->setActive(false);
  rig->player = hero;
  rig->horse = rider;
  hero->setPosition(ch::Vec3(3.f, 0.f, 4.f));
  rig->onhorse();
  EXPECT_EQ(rig->target, rider);
  EXPECT_TRUE(rider->activeSelf());
  EXPECT_FALSE(hero->activeSelf());
  EXPECT_TRUE(ch::vecEqual(rider->position(), ch::Vec3(3.f, 0.f, 4.f)));
  // Moving the rider away from the spot where it was mounted makes the check on foot prove that
  // the position is carried back.
  rider->setPosition(ch::Vec3(6.f, 0.f, 1.f));
  rig->onfoot();
  EXPECT_EQ(rig->target, hero);
  EXPECT_TRUE(ch::vecEqual(hero->position(), ch::Vec3(6.f, 0.f, 1.f)));
}

}  // namespace
