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
  // A wall at `at` with a collider and a mesh of `size` and a see-through pair named `name`
  // and "`name` see-through".
  ch::MeshRenderer* addWall(const std::string& name, const ch::Vec3& at, const ch::Vec3& size) {
    ch::SceneObject* o = scene->createObject(name);
    o->setPosition(at);
    o->addComponent<ch::BoxCollider>()->size = size;
    auto* mr = o->addComponent<ch::MeshRenderer>();
    mr->size = size;
    auto* see = o->addComponent<changemat>();
    see->fmat.name = name;
    see->trans.name = name + " see-through";
    see->trans.opacity = 0.3f;
    mr->setMaterial(see->fmat);
    return mr;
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
  EXPECT_EQ(rig->tmp, nullptr);
  EXPECT_TRUE(rig->seeThrough().empty());

  heroAt(0.f);  // blocked again
  EXPECT_EQ(drawn(wall), pair(wall).trans);
}

TEST_F(SeeThrough, AFadedObjectThatGoesAwayComesBackInItsOwnLookAndIsForgotten) {
  heroAt(0.f);
  ASSERT_EQ(drawn(wall), pair(wall).trans);
  wall->setActive(false);  // a felled tree, a wrecked tower
  EXPECT_EQ(drawn(wall), pair(wall).fmat) << "its own look at once";
  EXPECT_TRUE(rig->seeThrough().empty());
  heroAt(0.f);
  EXPECT_EQ(rig->tmp, nullptr);
  wall->setActive(true);
  EXPECT_EQ(drawn(wall), pair(wall).fmat) << "and it comes back in it";
  heroAt(0.f);
  ASSERT_EQ(rig->tmp, wall);
  scene->destroyObject(*wall);  // gone for good while faded: the rig holds nothing of it
  EXPECT_TRUE(rig->seeThrough().empty());
  EXPECT_EQ(rig->tmp, nullptr);
  heroAt(0.f);
  heroAt(30.f);
  EXPECT_EQ(rig->tmp, nullptr);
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

TEST_F(SeeThrough, EachBlockerIsSeeThroughForAsLongAsItIsInTheWayAndNoLonger) {
  heroAt(0.f);
  heroAt(10.f);
  EXPECT_EQ(rig->tmp, hedge);
  EXPECT_EQ(drawn(hedge), pair(hedge).trans);
  EXPECT_EQ(drawn(wall), pair(wall).fmat) << "out of the way: its own look";

  // A second wall between the Wall and the hero: both are in the way, both fade, nearest first.
  ch::MeshRenderer* mr = addWall("screen", ch::Vec3(0.f, 2.f, -2.f), ch::Vec3(3.f, 4.f, 0.2f));
  ch::SceneObject* screen = &mr->object();
  heroAt(0.f);
  ASSERT_EQ(rig->seeThrough().size(), 2u);
  EXPECT_EQ(&rig->seeThrough()[0]->object(), wall);
  EXPECT_EQ(&rig->seeThrough()[1]->object(), screen);
  EXPECT_EQ(drawn(wall), pair(wall).trans);
  EXPECT_EQ(mr->material.name, "screen see-through");

  heroAt(30.f);
  EXPECT_EQ(drawn(hedge), pair(hedge).fmat);
  EXPECT_EQ(drawn(wall), pair(wall).fmat);
  EXPECT_EQ(mr->material.name, "screen");
}

TEST_F(SeeThrough, APartedModelFadesEveryPartAndItsSightVolumeCoversWhatItDraws) {
  // A tree-like model with no collider of its own: a trunk and a crown under "Model".
  ch::SceneObject* t = scene->createObject("Tree");
  t->setPosition(ch::Vec3(50.f, 0.f, -6.f));
  ch::SceneObject* model = scene->createObject("Model", t);
  ch::SceneObject* trunk = scene->createObject("Trunk", model);
  trunk->setLocalPosition(ch::Vec3(0.f, 1.f, 0.f));
  auto* bark = trunk->addComponent<ch::MeshRenderer>();
  bark->shape = ch::MeshShape::Cylinder;
  bark->size = ch::Vec3(0.4f, 2.f, 0.4f);
  ch::SceneObject* crown = scene->createObject("Crown", model);
  crown->setLocalPosition(ch::Vec3(0.f, 3.f, 0.f));
  auto* leaves = crown->addComponent<ch::MeshRenderer>();
  leaves->shape = ch::MeshShape::Sphere;
  leaves->size = ch::Vec3(3.f);
  leaves->material.name = "leaves";
  t->addComponent<changemat>();
  heroAt(50.f);  // the ray to the hero's head leaves the box (z = -4.5) at y = 5.16, over the crown
  ch::SceneObject* sight = t->getComponent<changemat>()->sight();
  ASSERT_NE(sight, nullptr);
  EXPECT_EQ(sight->layer(), changemat::sightLayer);
  auto* box = sight->getComponent<ch::BoxCollider>();
  EXPECT_TRUE(box->isTrigger);
  EXPECT_NEAR(box->center.y, 2.25f, 1e-4f) << "from the trunk's foot (0) to the crown's top (4.5)";
  EXPECT_NEAR(box->size.y, 4.5f, 1e-4f);
  EXPECT_NEAR(box->size.x, 3.f, 1e-4f);
  EXPECT_FALSE(leaves->transparent()) << "the crown is below the line of sight to the hero at 50";

  // Behind it, the hero at (50, 0, -3): the crown hides him and nothing solid is in the way.
  hero->setPosition(ch::Vec3(50.f, 0.f, -3.f));
  rig->object().setPosition(hero->position() + rig->offset);
  scene->runFrames(1);
  EXPECT_EQ(rig->tmp, t);
  EXPECT_TRUE(leaves->transparent());
  EXPECT_TRUE(bark->transparent());
  EXPECT_EQ(leaves->material.name, "leaves") << "each part keeps its own material";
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
    ch::MeshRenderer* mr = addWall("low", ch::Vec3(x, c.top * 0.5f, -4.f), ch::Vec3(3.f, c.top, 0.02f));
    ch::SceneObject* low = &mr->object();
    heroAt(x);
    EXPECT_EQ(mr->material.name, c.seeThrough ? "low see-through" : "low") << c.what;
    EXPECT_EQ(rig->tmp == low, c.seeThrough) << c.what;
    x += 10.f;
  }
}

}  // namespace
