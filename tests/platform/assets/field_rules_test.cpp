// Range rules travel with a field's registration: a bad value stops the load, and the message
// names the file, the object, the component and field, the rule and the value.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/scene_loader.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/physics/sphere_collider.h"
#include "support/scenario.h"

namespace {

// One refused value. The rule text starts with the field's name, because the test joins it to the
// type with a dot: "SphereCollider" and "radius: must be 0 or more, got -1" become
// "SphereCollider.radius: must be 0 or more, got -1".
struct BadValue {
  const char* name;
  const char* type;
  const char* fields;  // the component's "fields" object
  const char* rule;    // what the message says is wrong
};

// The rule texts must match the messages to the letter. "0 or more" lets zero in and "more than 0"
// does not, which is why a mass of 0 has a row and a radius of 0 has none. List items count from
// 0, and a vector's part is named after its item: the ninth radius with a bad third number reads
// "item 8: z". Large values appear rounded to six digits, so 2147483647 is expected as
// 2.14748e+09. A list of the wrong length is reported by its item count, as in "got 9 items".
const BadValue kBadValues[] = {
    {"negative sphere radius", "SphereCollider", R"({"radius": -1})", "radius: must be 0 or more, got -1"},
    {"negative box side", "BoxCollider", R"({"size": [1, -2, 1]})", "size: y: must be 0 or more, got -2"},
    {"negative ground thickness", "GroundCollider", R"({"thickness": -0.5})", "thickness: must be 0 or more, got -0.5"},
    {"negative capsule height", "CapsuleCollider", R"({"height": -1})", "height: must be 0 or more, got -1"},
    {"capsule axis past z", "CapsuleCollider", R"({"direction": 3})", "direction: must be from 0 to 2, got 3"},
    {"mesh indices not in triangles", "MeshCollider", R"({"indices": [0, 1]})",
     "indices: must hold items in groups of 3, got 2 items"},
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
    {"surface triangles cut short", "NavSurface", R"({"triangles": [0, 1, 2, 3]})",
     "triangles: must hold items in groups of 3, got 4 items"},
    {"animation backwards", "Animator", R"({"speed": -1})", "speed: must be 0 or more, got -1"},
    {"closed field of view", "Camera", R"({"fieldOfView": 0})", "fieldOfView: must be from 1 to 179, got 0"},
    {"near clip at the eye", "Camera", R"({"nearClip": 0})", "nearClip: must be more than 0, got 0"},
    {"shadow past black", "Lighting", R"({"shadowStrength": 2})", "shadowStrength: must be from 0 to 1, got 2"},
    {"see-through past clear", "MeshRenderer", R"({"seeThroughOpacity": -0.5})",
     "seeThroughOpacity: must be from 0 to 1, got -0.5"},
    // The game's components use the same rules.
    {"nine zone sizes", "zoneupg", R"({"zoneradius": [[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1]]})",
     "zoneradius: must hold exactly 10 items, got 9 items"},
    {"negative regrowth time", "tree", R"({"rebirthtime": -3})", "rebirthtime: must be from 0 to 3600, got -3"},
    {"negative pad price", "unlocker", R"({"neededcoin": -1})", "neededcoin: must be from 0 to 1000000, got -1"},
    {"pad price past any purse", "unlocker", R"({"neededcoin": 2147483647})",
     "neededcoin: must be from 0 to 1000000, got 2.14748e+09"},
    {"guard born fallen", "Guard", R"({"hp": 0})", "hp: must be from 1 to 1000000, got 0"},
    {"enemy blow past all health", "Enemy", R"({"dmg": 1e30})", "dmg: must be from 0 to 100000, got 1e+30"},
    {"negative machine damage", "machine", R"({"dmg": -2})", "dmg: must be from 0 to 100000, got -2"},
    {"spawner that never waits", "enemygen", R"({"gentime": 0})", "gentime: must be from 0.05 to 3600, got 0"},
    {"spawner waiting backwards", "enemygen", R"({"gentime": -1})", "gentime: must be from 0.05 to 3600, got -1"},
    {"fourth tower key", "tower", R"({"towernum": 3})", "towernum: must be from 0 to 2, got 3"},
    {"outpost before the first", "outpost", R"({"outpostnum": -1})", "outpostnum: must be from 0 to 2, got -1"},
    {"tutorial with no targets", "tutplayer", R"({"targets": []})", "targets: must hold from 22 to 1000 items, got 0 items"},
    {"empty army price list", "ArmyUpg", R"({"guardcosts": []})", "guardcosts: must hold from 1 to 1000 items, got 0 items"},
    {"negative upgrade price", "playerUpg", R"({"swordupcosts": [10, -5]})",
     "swordupcosts: item 1: must be from 0 to 1000000, got -5"},
    {"peasant who never comes back", "TaxPeasant", R"({"resettime": 0})", "resettime: must be from 1 to 3600, got 0"},
    {"peasant with an empty bag", "TaxPeasant", R"({"hitnum": -1})", "hitnum: must be from 1 to 1000, got -1"},
    {"peasant with a negative range", "TaxPeasant", R"({"range": -1})", "range: must be from 0.1 to 1000, got -1"},
    {"nine zone radii", "zoneupg",
     R"({"zoneradius": [[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,-1],[1,1,1]]})",
     "zoneradius: item 8: z: must be from 0 to 1000, got -1"},
    {"sphere as big as the sky", "SphereCollider", R"({"radius": 1e30})", "radius: must be 100000 or less, got 1e+30"},
    {"tile of seven cells", "NavSettings", R"({"tileSize": 7})", "tileSize: must be from 16 to 240, got 7"},
    {"tile off the byte grid", "NavSettings", R"({"tileSize": 50})", "tileSize: must be a multiple of 8, got 50"},
    {"no tiles rebuilt", "NavSettings", R"({"tilesPerFrame": 0})", "tilesPerFrame: must be from 1 to 1000, got 0"},
};

// Runs once for each row of the table. The directory name holds only the process id, so the cases
// of one process reuse the same directory and file name in turn; TearDown clears it after each
// case, while other test processes keep their own.
class FieldRules : public ::testing::TestWithParam<BadValue> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("crownhold-field-rules-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

// Wraps the row's fields in a small scene, loads it and reads the exception's message. Only
// SceneLoadError is caught, so an exception of another type escapes and fails the case.
TEST_P(FieldRules, ABadValueStopsTheLoadNamingFileObjectAndField) {
  const BadValue& c = GetParam();
  const auto file = dir_ / "bad_value.json";
  // The crate sits inside World so that the message has to give the whole path, World/Crate, and
  // not just the object's own name. The temporary stream closes at the end of the statement,
  // before the loader reads the file.
  std::ofstream(file) << R"({"objects": [{"name": "World", "children": [{"name": "Crate", "components": [{"type": ")" << c.type
                      << R"(", "fields": )" << c.fields << "}]}]}]}";
  try {
    ch::SceneLoader::load(file.string(), ch::test::makeRuntime());
    // FAIL returns from the test instead of throwing, so the handler below cannot mistake it for a
    // refusal. The fixture still removes the directory.
    FAIL() << c.name << ": loaded";
  } catch (const ch::SceneLoadError& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find("bad_value.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("object 'World/Crate'"), std::string::npos) << msg;
    // Type, field, rule and value are looked for as one piece, so the right rule reported against
    // another field or component does not pass.
    EXPECT_NE(msg.find(std::string(c.type) + "." + c.rule), std::string::npos)
        << "want '" << c.type << "." << c.rule << "' in: " << msg;
  }
}

// GoogleTest allows only letters, digits and underscores in these names, so "negative box side"
// becomes "negative_box_side". The names must also stay unique after that change: two rows that
// differ only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Cases, FieldRules, ::testing::ValuesIn(kBadValues), [](const ::testing::TestParamInfo<BadValue>& info) {
  std::string n;
  // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
  for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
});

// A refused value leaves the component as it was: the value before it stays.
TEST(FieldRulesEdge, ARefusedValueNeverReachesTheComponent) {
  ch::test::Scenario s;
  ch::SceneObject& o = *s.scene().createObject("Ball");
  auto& sphere = *o.addComponent<ch::SphereCollider>();
  // Written straight to the member, not through setFields, so the check after the refusal has a
  // known value to look for.
  sphere.radius = 2.f;
  // Setting fields directly throws FieldError; the cases that go through the loader see
  // SceneLoadError, which also names the file and object.
  EXPECT_THROW(ch::test::setFields(s.scene(), sphere, nlohmann::json::parse(R"({"radius": -4})")), ch::FieldError);
  EXPECT_EQ(sphere.radius, 2.f);
  EXPECT_THROW(ch::test::setFields(s.scene(), sphere, nlohmann::json::parse(R"({"center": [0, 1e30, 0]})")), ch::FieldError);
  // The test never set the centre, so zero is its starting value. Of the three numbers offered
  // only y differs from that, so y is where a partly applied vector would show.
  EXPECT_EQ(sphere.center, ch::Vec3(0.f));
}

// The other end of the rule that the table's empty army price list checks: the same field, with
// 100000 items against a limit of 1000.
TEST(FieldRulesEdge, AListPastAThousandItemsIsRefused) {
  const auto dir = std::filesystem::temp_directory_path() / ("crownhold-field-long-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "long.json";
  std::string prices = "[";
  // The first item goes in without a comma and the others bring their own, which gives [1,1,1 and
  // so on, with no trailing comma to make the JSON invalid. The load must fail on the length, not
  // on the syntax.
  for (int i = 0; i < 100000; ++i) prices += (i ? ",1" : "1");
  prices += "]";
  std::ofstream(file) << R"({"objects": [{"name": "Panel", "components": [{"type": "ArmyUpg", "fields": {"guardcosts": )"
                      << prices << "}}]}]}";
  try {
    ch::SceneLoader::load(file.string(), ch::test::makeRuntime());
    // Unlike FAIL, ADD_FAILURE does not return, so the directory is still removed at the end; this
    // test has no fixture to do it.
    ADD_FAILURE() << "loaded a list of 100000 prices";
  } catch (const ch::SceneLoadError& e) {
    // The message gives the full length of the list, not the point where it passed the limit.
    EXPECT_NE(std::string(e.what()).find("ArmyUpg.guardcosts: must hold from 1 to 1000 items, got 100000 items"),
              std::string::npos)
        << e.what();
  }
  std::filesystem::remove_all(dir);
}

// The counterpart of the refusals: a limit tightened by mistake would stop this load. Radius and
// height sit at 0, direction at 2, cellSize at 0.01 and shadowStrength at 1, each the last value
// its rule allows. maxSlope must be less than 90, so 89.5 stands just inside. The mesh has exactly
// one group of three indices, and they point at its three vertices, 0 to 2.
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
  // The load is the real check: a refused value would throw here and fail the test. All five
  // components share one object, so a single refusal is enough.
  auto scene = ch::SceneLoader::load(file.string(), ch::test::makeRuntime());
  EXPECT_NE(scene->findPath("Edges"), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
