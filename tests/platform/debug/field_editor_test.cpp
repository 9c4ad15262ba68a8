// The inspector edits a live component through the field registry and the loader's rules:
// an accepted value changes the running game; a refused one says why and leaves the field.
#include "platform/debug/field_editor.h"

#include <gtest/gtest.h>

#include "hero/cameramovement.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "support/scenario.h"

namespace {

// Counts the trigger volume's "inside" reports.
class Feeler : public ch::Component {
  CH_COMPONENT(Feeler)
 public:
  // Grows with each report while something is inside, so the tests compare it with zero and not
  // with an exact count.
  int inside = 0;
  void triggerInside(const ch::ContactInfo&) override { ++inside; }
};
CH_REGISTER_COMPONENT(Feeler) {}

TEST(FieldEditor, AGrownTriggerVolumeMeetsWhatItDidNotReach) {
  ch::test::Scenario s(ch::test::Scenario::Options{1, {}, true});
  ch::SceneObject* sensor = s.scene().createObject("Sensor");
  auto* sphere = sensor->addComponent<ch::SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 0.5f;
  auto* feel = sensor->addComponent<Feeler>();
  ch::SceneObject* ball = s.scene().createObject("Ball");
  // The centres are 3 apart and the radii add up to 1, so the spheres do not touch. With the
  // sensor's radius at 3 the sum is 3.5 and they overlap.
  ball->setPosition({3, 0, 0});
  ball->addComponent<ch::SphereCollider>()->radius = 0.5f;
  // Without gravity the ball stays where it was put, so only the edit can bring the two together.
  ball->addComponent<ch::Body>()->useGravity = false;
  s.simulate(0.2);
  ASSERT_EQ(feel->inside, 0);

  // The field is found by its registered name and the text is parsed as a JSON value. An empty
  // result means the edit was taken.
  EXPECT_EQ(ch::editField(s.scene(), *sphere, "radius", "3"), "");
  EXPECT_FLOAT_EQ(sphere->radius, 3.f);
  s.simulate(0.2);
  EXPECT_GT(feel->inside, 0) << "the running game sees the new radius";
}

struct Refusal {
  const char* name;
  const char* field;
  const char* text;
  const char* says;  // part of the message
};
class FieldRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(FieldRefusal, SaysWhyAndLeavesTheField) {
  ch::test::Scenario s(ch::test::Scenario::Options{1, {}, true});
  auto* sphere = s.scene().createObject("Sensor")->addComponent<ch::SphereCollider>();
  // Both fields get values that no case tries to write, so any change left behind by a refused
  // edit shows up.
  sphere->radius = 0.75f;
  sphere->center = ch::Vec3(1, 2, 3);
  const std::string why = ch::editField(s.scene(), *sphere, GetParam().field, GetParam().text);
  EXPECT_NE(why.find(GetParam().says), std::string::npos) << why;
  EXPECT_FLOAT_EQ(sphere->radius, 0.75f);
  EXPECT_EQ(sphere->center, ch::Vec3(1, 2, 3));
}
// The text is JSON, so big without quotes cannot be parsed at all, while "big" in quotes parses
// and is then refused as the wrong kind for a number. The two vector cases fail on length and on
// one element.
INSTANTIATE_TEST_SUITE_P(Cases, FieldRefusal,
                         ::testing::Values(Refusal{"negative", "radius", "-1", "must be 0 or more"},
                                           Refusal{"notJson", "radius", "big", "not a value"},
                                           Refusal{"wrongKind", "radius", "\"big\"", "radius"},
                                           Refusal{"shortVector", "center", "[1, 2]", "center"},
                                           Refusal{"notANumber", "center", "[1, \"x\", 3]", "center"},
                                           Refusal{"unknown", "colour", "1", "no field 'colour'"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldEditor, RowsShowTheLiveValuesAsASceneFileWritesThem) {
  ch::test::Scenario s(ch::test::Scenario::Options{1, {}, true});
  auto* sphere = s.scene().createObject("Sensor")->addComponent<ch::SphereCollider>();
  sphere->radius = 1.5f;
  sphere->isTrigger = true;
  // Both flags start false, so a row that is missing fails the test just as a wrong value does.
  bool sawRadius = false, sawTrigger = false;
  for (const auto& row : ch::fieldRows(*sphere)) {
    // The row's type text also carries the allowed range, the same rule that refuses -1 in the
    // cases above.
    if (row.name == "radius")
      sawRadius = row.value == "1.5" && row.editable && row.typeName.find("0 or more") != std::string::npos;
    if (row.name == "isTrigger") sawTrigger = row.value == "true";
  }
  EXPECT_TRUE(sawRadius);
  EXPECT_TRUE(sawTrigger);
}

TEST(FieldEditor, TheCameraRigTakesANewOffsetInTheKingdom) {
  ch::test::Scenario s;
  s.start("scenes/meadow.json");
  auto& rig = s.component<cameramovement>("Main Camera");
  // The rig's target must already be resolved, because the hero's position is read through it
  // below.
  ASSERT_TRUE(rig.target);
  EXPECT_EQ(ch::editField(s.scene(), rig, "offset", "[0, 30, -4]"), "");
  // Gives the rig time to travel to the new offset; the height is then checked to within 1 of 30.
  s.simulate(3.0);
  const ch::Vec3 cam = s.at("Main Camera").position(), hero = rig.target->position();
  EXPECT_NEAR(cam.y - hero.y, 30.f, 1.f) << "the camera follows at the new height";
  // A reference field resolves through the scene as the loader does; a path to nothing is refused.
  const std::string why = ch::editField(s.scene(), rig, "target", "\"No Such Hero\"");
  EXPECT_NE(why.find("No Such Hero"), std::string::npos) << why;
  // The refused path must not clear the reference: the rig still points at the hero it had before.
  EXPECT_EQ(rig.target, &s.at("Hero"));
}

}  // namespace
