// The camera rig's see-through swap, on a small scene with real colliders and real ray casts:
// a wall between the camera and the hero shows its see-through material while it blocks the
// view and its own again once the view is clear.  The camera looks down at the hero from
// (0, 8, -8); the Wall stands across that view at x = 0, the Hedge at x = 10, the Boulder
// (which has no see-through pair) at x = 20, and a zone trigger volume spans them all.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hero/cameramovement.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "startup/changemat.h"
#include "support/scenario.h"

namespace {

class SeeThrough : public ::testing::Test {
 protected:
  ch::test::Scenario run;
  ch::Scene* scene = nullptr;
  cameramovement* rig = nullptr;
  ch::SceneObject* hero = nullptr;
  ch::SceneObject* wall = nullptr;
  ch::SceneObject* hedge = nullptr;
  ch::SceneObject* boulder = nullptr;

  void SetUp() override {
    scene = &run.load(std::string(CROWNHOLD_TEST_FIXTURES) + "/scenes/see_through.json");
    rig = scene->findPath("Main Camera")->getComponent<cameramovement>();
    hero = scene->findPath("Hero");
    wall = scene->findPath("Wall");
    hedge = scene->findPath("Hedge");
    boulder = scene->findPath("Boulder");
    // Start with a clear view, keeping the layout's offset, which the rig reads on start.
    hero->setPosition(ch::Vec3(30.f, 0.f, 0.f));
    rig->object().setPosition(ch::Vec3(30.f, 8.f, -8.f));
    scene->runFrames(1);
    ASSERT_TRUE(ch::vecEqual(rig->offset, ch::Vec3(0.f, 8.f, -8.f)));
    ASSERT_EQ(rig->tmp, nullptr);
  }

  // Puts the hero at x (camera already at its follow point, so it holds still) and plays a frame.
  void heroAt(float x) {
    hero->setPosition(ch::Vec3(x, 0.f, 0.f));
    rig->object().setPosition(hero->position() + rig->offset);
    scene->runFrames(1);
  }
  static const ch::Material& drawn(ch::SceneObject* o) { return o->getComponent<ch::MeshRenderer>()->material; }
  static const changemat& pair(ch::SceneObject* o) { return *o->getComponent<changemat>(); }
};

TEST_F(SeeThrough, AWallInTheWayTurnsSeeThroughAndBackWhenTheViewClears) {
  heroAt(0.f);
  EXPECT_EQ(rig->tmp, wall);
  EXPECT_EQ(drawn(wall), pair(wall).trans);
  EXPECT_EQ(drawn(wall).name, "brick see-through");

  heroAt(30.f);  // nothing between: the ray reaches the hero itself
  EXPECT_EQ(drawn(wall), pair(wall).fmat);
  EXPECT_EQ(rig->tmp, wall) << "the last see-through object is kept, so the restore repeats";

  // Restored every frame while nothing see-through blocks: a look changed meanwhile is put back.
  wall->getComponent<ch::MeshRenderer>()->setMaterial(pair(wall).trans);
  scene->runFrames(1);
  EXPECT_EQ(drawn(wall), pair(wall).fmat);

  heroAt(0.f);  // blocked again
  EXPECT_EQ(drawn(wall), pair(wall).trans);
}

TEST_F(SeeThrough, ABlockerWithoutAPairRestoresTheLastOneAndIsNeverChanged) {
  const ch::Material granite = drawn(boulder);
  heroAt(20.f);  // nothing was ever made see-through: the frame does nothing
  EXPECT_EQ(rig->tmp, nullptr);
  EXPECT_EQ(drawn(boulder), granite);

  heroAt(0.f);
  ASSERT_EQ(drawn(wall), pair(wall).trans);
  heroAt(20.f);  // the boulder blocks: the wall shows its own look again
  EXPECT_EQ(drawn(wall), pair(wall).fmat);
  EXPECT_EQ(drawn(boulder), granite);
}

TEST_F(SeeThrough, ASecondBlockerTakesOverAndTheFirstKeepsItsSeeThroughLook) {
  heroAt(0.f);
  heroAt(10.f);
  EXPECT_EQ(rig->tmp, hedge);
  EXPECT_EQ(drawn(hedge), pair(hedge).trans);
  EXPECT_EQ(drawn(wall), pair(wall).trans);

  heroAt(30.f);
  EXPECT_EQ(drawn(hedge), pair(hedge).fmat);
  EXPECT_EQ(drawn(wall), pair(wall).trans) << "only the latest one is remembered";
}

TEST_F(SeeThrough, TheRayAimsHalfAUnitAboveTheHerosFeet) {
  // Thin low walls at z = -4 before a hero at x = 40: the ray from (0, 8, -8) to the point 0.5
  // above the feet crosses z = -4 at y = 4.25 (at y = 4.0 if it aimed at the feet).
  struct Case {
    const char* what;
    float top;
    bool seeThrough;
  } cases[] = {{"top below the sight line", 4.15f, false}, {"top above it", 4.35f, true}};
  float x = 40.f;
  for (const auto& c : cases) {
    ch::SceneObject* low = scene->createObject(c.what);
    low->setPosition(ch::Vec3(x, c.top * 0.5f, -4.f));
    low->addComponent<ch::BoxCollider>()->size = ch::Vec3(3.f, c.top, 0.02f);
    auto* mr = low->addComponent<ch::MeshRenderer>();
    auto* see = low->addComponent<changemat>();
    see->fmat.name = "own";
    see->trans.name = "see-through";
    see->trans.opacity = 0.3f;
    mr->setMaterial(see->fmat);
    heroAt(x);
    EXPECT_EQ(mr->material.name, c.seeThrough ? "see-through" : "own") << c.what;
    EXPECT_EQ(rig->tmp == low, c.seeThrough) << c.what;
    x += 10.f;
  }
}

}  // namespace
