/*
 * Puts the animators of real prefabs into chosen states and checks the draw poses that PoseDriver
 * works out from them. The usual path is play() with a state, a layer and a point in the clip,
 * then update(), then poseOf() for the part in question; without the update the pose would still
 * be that of the previous state. Poses stay apart from the objects' own transforms, so one test
 * compares placement before and after, and another checks the drawn pixels. The last tests cover
 * the reading of pose rules and the matching of state names.
 */
#include "platform/render/pose_driver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/component_registry.h"
#include "platform/core/scene.h"
#include "platform/render/render_fixture.h"
#include "support/scenario.h"

using namespace ch;
using namespace ch::test;

namespace {

// The real tree and hero prefabs with their animators, in an otherwise empty scene.
struct Models {
  // The scene has to stay the first member: members are initialised in declaration order, and both
  // references below are created inside it.
  Scene scene{1, makeRuntime()};
  SceneObject& tree = SceneLoader::instantiate(scene, "tree", nullptr, Vec3(0.f), identityRotation());
  SceneObject& hero = SceneLoader::instantiate(scene, "hero", nullptr, Vec3(5.f, 0.f, 0.f), identityRotation());
  // The constructor body runs after both prefabs exist, so this step covers them both before a
  // test touches their animators.
  Models() { scene.step(1.0 / 60); }
  PoseDriver& driver(SceneObject& o) { return *o.getComponent<PoseDriver>(); }
  Animator& animator(SceneObject& o) { return *o.getComponent<Animator>(); }
};

// Replaces the rules through the field reader, as scene data would, so a malformed rule throws
// FieldError here.
void setPoses(Scene& scene, PoseDriver& d, const nlohmann::json& rules) { setFields(scene, d, {{"poses", rules}}); }

}  // namespace

TEST(PoseDriver, TreeStagesScaleTheCrownAndTheLastFellsTheTree) {
  Models m;
  SceneObject* crown = m.tree.find("Model/Crown");
  SceneObject* model = m.tree.find("Model");
  ASSERT_TRUE(crown && model);
  PoseDriver& d = m.driver(m.tree);
  // Called directly, without a scene step, so the animator's clock does not move on and the clip
  // stays at the exact time given to play().
  d.update();
  EXPECT_EQ(d.poseOf(*crown), nullptr) << "a whole tree stands as modelled";

  struct Stage {
    const char* state;
    float crownScale;
  } stages[] = {{"treecut1", 0.9f}, {"treecut2", 0.8f}, {"treecut3", 0.7f}};
  for (const auto& s : stages) {
    // The arguments are the state, the layer and the position in the clip as a fraction, from 0 at
    // its start to 1 at its end.
    m.animator(m.tree).play(s.state, 0, 0.f);
    d.update();
    const DrawPose* p = d.poseOf(*crown);
    ASSERT_NE(p, nullptr) << s.state;
    EXPECT_NEAR(p->scale.x, s.crownScale, 1e-5f) << s.state;
    EXPECT_NEAR(p->scale.y, s.crownScale, 1e-5f) << s.state;
  }
  // Felled: half way through the fall it leans, at the end it lies nearly flat and gone.
  m.animator(m.tree).play("treecut4", 0, 0.5f);
  d.update();
  const DrawPose* half = d.poseOf(*model);
  ASSERT_NE(half, nullptr);
  // Half the time gives a quarter of the angle, 85 * 0.5 * 0.5 = 21.25 degrees: the fall starts
  // slowly and speeds up.
  EXPECT_NEAR(angle(identityRotation(), half->rotation), 85.f * 0.25f, 0.01f);
  m.animator(m.tree).play("treecut4", 0, 1.f);
  d.update();
  // The pose is asked for again after each update, so the test does not depend on an earlier
  // pointer staying valid.
  const DrawPose* down = d.poseOf(*model);
  EXPECT_NEAR(angle(identityRotation(), down->rotation), 85.f, 0.01f);
  EXPECT_NEAR(down->scale.x, 0.f, 1e-5f);
  // Regrown: the pose is gone again.
  m.animator(m.tree).play("treeidle", 0, 0.f);
  d.update();
  EXPECT_EQ(d.poseOf(*model), nullptr);
}

TEST(PoseDriver, AttackSwingsFollowTheAttackLayerAndItsWeight) {
  Models m;
  SceneObject* arm = m.hero.find("Model/Arm R");
  Animator& a = m.animator(m.hero);
  PoseDriver& d = m.driver(m.hero);
  a.play("swing1", 1, 0.5f);  // the top of the swing
  // The weight is set apart from the state: the swing is still at its top, yet with weight 0 there
  // must be no pose at all, not a pose with zero rotation.
  a.setLayerWeight(1, 0.f);
  d.update();
  EXPECT_EQ(d.poseOf(*arm), nullptr) << "a faded-out attack layer moves nothing";
  a.setLayerWeight(1, 1.f);
  d.update();
  ASSERT_NE(d.poseOf(*arm), nullptr);
  EXPECT_NEAR(angle(identityRotation(), d.poseOf(*arm)->rotation), 110.f, 0.01f);
  a.setLayerWeight(1, 0.5f);
  d.update();
  // The weight scales the angle: 110 * 0.5 = 55 degrees.
  EXPECT_NEAR(angle(identityRotation(), d.poseOf(*arm)->rotation), 55.f, 0.01f);
  // The swing goes out and comes back.
  a.setLayerWeight(1, 1.f);
  a.play("swing1", 1, 0.f);
  d.update();
  // At full weight the start of the swing still yields a pose, one with no rotation, which is why
  // it can be dereferenced here, unlike at weight 0.
  EXPECT_NEAR(angle(identityRotation(), d.poseOf(*arm)->rotation), 0.f, 0.01f);
}

TEST(PoseDriver, WalkingBobsTheBodyAndDyingFellsIt) {
  Models m;
  SceneObject* model = m.hero.find("Model");
  Animator& a = m.animator(m.hero);
  PoseDriver& d = m.driver(m.hero);
  a.play("walk", 0, 0.25f);  // two steps per pass: a step's top at a quarter
  d.update();
  ASSERT_NE(d.poseOf(*model), nullptr);
  // Each of the two bobs takes half the pass, so the first peaks at 0.25, where the offset is the
  // full 0.06. Sampling at 0 or 0.5 would fall between steps.
  EXPECT_NEAR(d.poseOf(*model)->offset.y, 0.06f, 1e-5f);
  a.play("die", 0, 1.f);
  d.update();
  EXPECT_NEAR(angle(identityRotation(), d.poseOf(*model)->rotation), 88.f, 0.01f);
  // The body now lies along the ground: its up points sideways.
  Vec3 up = d.poseOf(*model)->rotation * vec3::up;
  // At 88 degrees the up vector keeps a height of cos(88°), about 0.035, so the limit of 0.05
  // leaves little room for a smaller angle.
  EXPECT_LT(std::abs(up.y), 0.05f);
}

// Poses are for the eye only: game placement and physics never see them.
TEST(PoseDriver, PosesNeverChangeGamePlacement) {
  Models m;
  uint64_t before = m.scene.placementHash();
  Vec3 crownWorld = m.tree.find("Model/Crown")->position();
  // Both clips are put at their end, where the poses differ most from the modelled stance, so any
  // leak into the real transforms would show in the hash.
  m.animator(m.tree).play("treecut4", 0, 1.f);
  m.animator(m.hero).play("die", 0, 1.f);
  m.scene.runFrames(10);
  EXPECT_EQ(m.scene.placementHash(), before);
  EXPECT_TRUE(vecEqual(m.tree.find("Model/Crown")->position(), crownWorld));
}

// And the renderer does apply them: a felled tree's crown leaves the spot it stood on.
TEST(PoseDriver, TheRendererDrawsTheFelledTreeLyingDown) {
  CH_REQUIRE_DISPLAY();
  Models m;
  Camera* cam = addCamera(m.scene, Vec3(0.f, 3.f, -9.f), Vec3(0.f, 2.f, 0.f));
  GlRenderer r;
  r.create(160, 120, "test", false);
  // The pixel is computed once, from the crown's placement. As poses do not alter placement, the
  // same spot can be sampled before and after the fall.
  Vec3 sp = cam->worldToScreenPoint(m.tree.find("Model/Crown")->position(), 160, 120);
  auto crownColourAt = [&] {
    r.draw(m.scene);
    Rgb c = pixelAt(r.readPixels(), 160, static_cast<int>(sp.x), static_cast<int>(sp.y));
    return c.g > c.r + 30 && c.g > c.b + 30 && c.g < 220;  // leaf green, not the pale sky
  };
  EXPECT_TRUE(crownColourAt());
  m.animator(m.tree).play("treecut4", 0, 1.f);
  // The step lets the driver turn the new state into a pose; drawing straight after play() would
  // show the tree still standing.
  m.scene.step(1.0 / 60);
  EXPECT_FALSE(crownColourAt());
}

TEST(PoseDriver, BadRulesNameWhatIsWrong) {
  Models m;
  PoseDriver& d = m.driver(m.tree);
  // The cases cover an unknown motion, missing required keys, an axis without direction, a part
  // the prefab does not have, an unknown key and a negative layer. Each error must name its
  // culprit.
  struct Case {
    const char* json;
    const char* mentions;
  } cases[] = {
      {R"([{"state": "treecut1", "motion": "wobble"}])", "wobble"},
      {R"([{"motion": "scale"}])", "state"},
      {R"([{"state": "treecut1"}])", "motion"},
      {R"([{"state": "treecut1", "motion": "swing", "axis": [0, 0, 0]}])", "axis"},
      {R"([{"state": "treecut1", "motion": "swing", "part": "Model/Branch"}])", "Model/Branch"},
      {R"([{"state": "treecut1", "motion": "swing", "speed": 2}])", "speed"},
      {R"([{"state": "x", "motion": "bob", "layer": -1}])", "layer"},
  };
  for (const auto& c : cases) {
    try {
      setPoses(m.scene, d, nlohmann::json::parse(c.json));
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

// A trailing star matches by prefix, and the rest may be empty, so "die*" accepts "die" itself.
// "idle" does not begin with "die", and without the star only the exact name matches.
TEST(PoseDriver, StatePrefixesMatchFamiliesOfStates) {
  PoseRule r;
  r.state = "die*";
  EXPECT_TRUE(r.matches("die"));
  EXPECT_TRUE(r.matches("die2"));
  EXPECT_FALSE(r.matches("idle"));
  r.state = "die";
  EXPECT_TRUE(r.matches("die"));
  EXPECT_FALSE(r.matches("die1"));
}
