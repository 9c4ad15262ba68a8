// Range rules travel with a field's registration: a bad value stops the load, and the message
// names the file, the object, the component and field, the rule and the value.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/scene_loader.h"
#include "platform/core/scene.h"
#include "support/scenario.h"

namespace {

// One row is one component with one bad field. The test writes it into a scene file and expects
// the load to fail with the row's rule in the message.
struct BadValue {
  const char* name;
  const char* type;
  const char* fields;  // the component's "fields" object
  // Starts with the field's name, because the test puts the type and a dot in front:
  // "SphereCollider" and "radius: must be 0 or more, got -1" are searched as
  // "SphereCollider.radius: must be 0 or more, got -1".
  const char* rule;    // what the message says is wrong
};

// The wording tells whether a limit belongs to the range: "0 or more" accepts 0, while "more than
// 0" refuses it, which is why 0 is the bad value for mass. Faults within a value name the part,
// such as y in a size. List items count from 0, so the -2 in [0, 1, -2] is item 2.
const BadValue kBadValues[] = {
    {"negative sphere radius", "SphereCollider", R"({"radius": -1})", "radius: must be 0 or more, got -1"},
    {"negative box side", "BoxCollider", R"({"size": [1, -2, 1]})", "size: y: must be 0 or more, got -2"},
    {"negative ground thickness", "GroundCollider", R"({"thickness": -0.5})", "thickness: must be 0 or more, got -0.5"},
    {"negative capsule height", "CapsuleCollider", R"({"height": -1})", "height: must be 0 or more, got -1"},
    {"capsule axis past z", "CapsuleCollider", R"({"direction": 3})", "direction: must be from 0 to 2, got 3"},
    {"mesh indices not in triangles", "MeshCollider", R"({"indices": [0, 1]})", "indices: must hold items in groups of 3, got 2 items"},
    {"negative mesh index", "MeshCollider", R"({"indices": [0, 1, -2]})", "indices: item 2: must be 0 or more, got -2"},
    {"massless body", "Body", R"({"mass": 0})", "mass: must be more than 0, got 0"},
    {"negative drag", "Body", R"({"drag": -1})", "drag: must be 0 or more, got -1"},
    {"backwards agent", "NavAgent", R"({"speed": -5})", "speed: must be more than 0, got -5"},
    {"agent that cannot speed up", "NavAgent", R"({"acceleration": 0})", "acceleration: must be more than 0, got 0"},
    {"negative stopping distance", "NavAgent", R"({"stoppingDistance": -1})", "stoppingDistance: must be 0 or more, got -1"},
    {"flat agent", "NavAgent", R"({"height": 0})", "height: must be more than 0, got 0"},
    {"tiny bake cells", "NavSettings", R"({"cellSize": 0.001})", "cellSize: must be 0.01 or more, got 0.001"},
    {"vertical walkable slope", "NavSettings", R"({"maxSlope": 90})", "maxSlope: must be less than 90, got 90"},
    {"negative obstacle radius", "NavObstacle", R"({"radius": -1})", "radius: must be 0 or more, got -1"},
    {"surface triangles cut short", "NavSurface", R"({"triangles": [0, 1, 2, 3]})", "triangles: must hold items in groups of 3, got 4 items"},
    {"animation backwards", "Animator", R"({"speed": -1})", "speed: must be 0 or more, got -1"},
    {"closed field of view", "Camera", R"({"fieldOfView": 0})", "fieldOfView: must be from 1 to 179, got 0"},
    {"near clip at the eye", "Camera", R"({"nearClip": 0})", "nearClip: must be more than 0, got 0"},
    {"shadow past black", "Lighting", R"({"shadowStrength": 2})", "shadowStrength: must be from 0 to 1, got 2"},
    {"see-through past clear", "MeshRenderer", R"({"seeThroughOpacity": -0.5})", "seeThroughOpacity: must be from 0 to 1, got -0.5"},
    // The game's components use the same rules.
    {"nine zone sizes", "zoneupg", R"({"zoneradius": [[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1]]})",
     "zoneradius: must hold exactly 10 items, got 9 items"},
    {"negative regrowth time", "tree", R"({"rebirthtime": -3})", "rebirthtime: must be 0 or more, got -3"},
    {"negative pad price", "unlocker", R"({"neededcoin": -1})", "neededcoin: must be 0 or more, got -1"},
};

class FieldRules : public ::testing::TestWithParam<BadValue> {
 protected:
  void SetUp() override {
    // The process id separates test processes. Cases within one process use the same folder in
    // turn, each removing it when done.
    dir_ = std::filesystem::temp_directory_path() / ("crownhold-field-rules-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_P(FieldRules, ABadValueStopsTheLoadNamingFileObjectAndField) {
  const BadValue& c = GetParam();
  const auto file = dir_ / "bad_value.json";
  // The crate sits inside World so that the message has to give the whole path, not just the
  // object's name. The temporary stream closes at the end of this statement, so the text is on
  // disk before the load reads it.
  std::ofstream(file) << R"({"objects": [{"name": "World", "children": [{"name": "Crate", "components": [{"type": ")" << c.type
                      << R"(", "fields": )" << c.fields << "}]}]}]}";
  try {
    // Any exception other than SceneLoadError passes the catch below, and googletest reports it as
    // a failure.
    ch::SceneLoader::load(file.string(), ch::test::makeRuntime());
    // FAIL returns from the test, so a row that loads gets this one report with its name.
    FAIL() << c.name << ": loaded";
  } catch (const ch::SceneLoadError& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find("bad_value.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("object 'World/Crate'"), std::string::npos) << msg;
    // Type, field, rule and value are searched as one string, so a message that has them all but
    // in another order or wording fails.
    EXPECT_NE(msg.find(std::string(c.type) + "." + c.rule), std::string::npos) << "want '" << c.type << "." << c.rule << "' in: " << msg;
  }
}

// googletest accepts only letters, digits and underscores in these names and needs them to be
// unique. "capsule axis past z" becomes capsule_axis_past_z, so two rows must not differ in
// punctuation alone.
INSTANTIATE_TEST_SUITE_P(Cases, FieldRules, ::testing::ValuesIn(kBadValues), [](const ::testing::TestParamInfo<BadValue>& info) {
  std::string n;
  // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
  for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
});

TEST(FieldRulesEdge, ValuesOnTheEdgeOfTheirRangeLoad) {
  const auto dir = std::filesystem::temp_directory_path() / ("crownhold-field-edges-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "edges.json";
  std::ofstream(file) << R"({"objects": [{"name": "Edges", "components": [
      {"type": "SphereCollider", "fields": {"radius": 0}},
      {"type": "CapsuleCollider", "fields": {"direction": 2, "height": 0}},
      {"type": "NavSettings", "fields": {"cellSize": 0.01, "maxSlope": 89.5}},
      {"type": "Lighting", "fields": {"shadowStrength": 1}},
      {"type": "MeshCollider", "fields": {"vertices": [[0,0,0],[1,0,0],[0,0,1]], "indices": [0, 1, 2]}}]}]})";
  // A refused value would throw here and fail the test, so getting past this line is the main
  // check.
  auto scene = ch::SceneLoader::load(file.string(), ch::test::makeRuntime());
  EXPECT_NE(scene->findPath("Edges"), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
