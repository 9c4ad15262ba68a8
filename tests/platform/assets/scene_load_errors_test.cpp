// Every fault in a scene or prefab file stops the load with one message that names the
// file, the object path and the field, and leaves no component behind.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/asset_root.h"
#include "platform/assets/loader_mark.h"
#include "platform/assets/loader_probe.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/scene.h"

namespace {

// Table-driven checks of scene loading failures. The helpers below build JSON text around one
// deliberate fault, and kCases pairs that text with fragments the error message must contain. For
// each row the fixture makes an empty asset folder on disk, the test body writes the files into
// it, points a new runtime's asset root there and loads the scene. The load has to throw
// SceneLoadError; the message is then searched for the fragments, and the shared LoaderMark::alive
// count is compared with its value before the load.
struct File {
  // Relative to the temporary asset root, with forward slashes, as in "prefabs/tree.json". The
  // folder part must be scenes or prefabs, because SetUp creates just those two and opening an
  // output stream does not create folders.
  std::string path;
  std::string text;
};

// One row of the table. The rows use positional initialisation, so the order of these members is
// part of how kCases is written; a new member belongs at the end unless the rows are changed too.
struct ErrorCase {
  // Serves as the label in failure output and, after replacing punctuation and spaces, as the last
  // part of the test's name. Two rows therefore need names that still differ after that
  // replacement.
  const char* name;
  std::string scene;                  // written to scenes/case.json
  std::vector<File> prefabs;          // other files under the asset root
  // Matched as plain, case-sensitive substrings in no particular order, so a message may add words
  // around them without breaking the row.
  std::vector<std::string> mustName;  // each must appear in the message
};

// GoogleTest finds this overload through the argument's namespace and prints the case name for a
// parameter. Without it the struct would be shown as a dump of its bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// A scene with one object "Forest/Oak" whose probe component gets `fields`.
std::string probeScene(const std::string& fields) {
  // The argument is pasted in as raw JSON, so it must be a complete value with its own braces:
  // passing { "count": 1.5 } gives the probe a "fields" object with that one entry. The names
  // Forest and Oak are what the rows expect as 'Forest/Oak'.
  return R"({ "objects": [ { "name": "Forest", "children": [ { "name": "Oak", "components": [
           { "type": "LoaderProbe", "fields": )" +
         fields + R"( } ] } ] } ] })";
}

// Has a LoaderMark on the root and another on Crown, so a load that fails after building an
// instance has components to clean up. Instances in the table are named Oak, which replaces Tree
// in object paths: the child is reported as 'Forest/Oak/Crown'. Must stay above kCases, which
// copies this string while it is being initialised; globals in one source file are initialised in
// order of definition.
const std::string kTreePrefab = R"({ "object": { "name": "Tree",
  "components": [ { "type": "LoaderMark", "fields": { "id": 1 } } ],
  "children": [ { "name": "Crown", "components": [ { "type": "LoaderMark" } ] } ] } })";

// The text lands inside Forest's list of children, so it may hold several entries separated by
// commas. The row about a reference into a prefab uses this to put an Axe object with a probe next
// to the Oak instance.
std::string instanceScene(const std::string& instance) {
  return R"({ "objects": [ { "name": "Forest", "children": [ )" + instance + R"( ] } ] })";
}

const std::vector<ErrorCase> kCases = {
    {"bad JSON", "{ \"objects\": [\n  { \"name\": \"A\",, }\n] }", {}, {"scenes/case.json", "bad JSON", "line 2"}},
    {"number too large",
     R"({ "objects": [ { "name": "A", "position": [1e999, 0, 0] } ] })",
     {},
     {"scenes/case.json", "bad JSON", "number overflow parsing '1e999'"}},
    {"duplicate key",
     R"({ "objects": [ { "name": "A", "name": "B" } ] })",
     {},
     {"scenes/case.json", "'name'", "/objects/0", "twice"}},
    {"not an object list", R"({ "objects": {} })", {}, {"scenes/case.json", "objects", "expected a list"}},
    {"no objects key", R"({ "tags": [] })", {}, {"scenes/case.json", "objects: missing"}},
    {"unknown top-level key",
     R"({ "objects": [], "setings": {} })",
     {},
     {"scenes/case.json", "unknown key 'setings'", "'settings'"}},
    {"settings not an object",
     R"({ "objects": [], "settings": [1] })",
     {},
     {"scenes/case.json", "settings", "expected an object"}},
    {"unknown object key",
     R"({ "objects": [ { "name": "Forest", "children": [ { "name": "Oak", "postion": [0,0,0] } ] } ] })",
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "unknown key 'postion'", "did you mean 'position'"}},
    {"missing name",
     R"({ "objects": [ { "name": "Forest", "children": [ { "tag": "Untagged" } ] } ] })",
     {},
     {"scenes/case.json", "object 'Forest/[0]'", "name: missing"}},
    {"slash in a name",
     R"({ "objects": [ { "name": "A/B" } ] })",
     {},
     {"scenes/case.json", "object '[0]'", "name", "contains '/'"}},
    {"unknown tag",
     R"({ "objects": [ { "name": "Forest", "children": [ { "name": "Oak", "tag": "NoSuchTag" } ] } ] })",
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "tag", "unknown tag 'NoSuchTag'"}},
    {"bad layer",
     R"({ "objects": [ { "name": "Forest", "children": [ { "name": "Oak", "layer": 40 } ] } ] })",
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "layer", "0 to 31"}},
    {"active not a flag",
     R"({ "objects": [ { "name": "Forest", "children": [ { "name": "Oak", "active": "yes" } ] } ] })",
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "active", "expected true or false"}},
    {"short position",
     R"({ "objects": [ { "name": "Forest", "children": [ { "name": "Oak", "position": [1, 2] } ] } ] })",
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "position", "[x, y, z]"}},
    {"zero quaternion",
     R"({ "objects": [ { "name": "Forest", "children": [ { "name": "Oak", "rotation": [0, 0, 0, 0] } ] } ] })",
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "rotation", "no length"}},
    {"unknown component type",
     R"({ "objects": [ { "name": "Forest", "children": [ { "name": "Oak", "components": [ { "type": "LoaderProb" } ] } ] } ] })",
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "unknown component type 'LoaderProb'", "did you mean: LoaderProbe"}},
    {"component without type",
     R"({ "objects": [ { "name": "Forest", "children": [ { "name": "Oak", "components": [ { "fields": {} } ] } ] } ] })",
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "components[0]", "type: missing"}},
    {"unknown component key",
     R"({ "objects": [ { "name": "Forest", "children": [ { "name": "Oak", "components": [ { "type": "LoaderMark", "feilds": {} } ] } ] } ] })",
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "component LoaderMark", "unknown key 'feilds'"}},
    {"unknown field",
     probeScene(R"({ "speeed": 1 })"),
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "LoaderProbe.speeed", "unknown field", "speed (number)",
      "targets (list of object)"}},
    {"wrong value type",
     probeScene(R"({ "count": 1.5 })"),
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "LoaderProbe.count", "expected an integer"}},
    {"integer out of range",
     probeScene(R"({ "count": 3000000000 })"),
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "LoaderProbe.count", "out of range"}},
    {"text for a number",
     probeScene(R"({ "speed": "fast" })"),
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "LoaderProbe.speed", "expected a number"}},
    {"bad list item",
     probeScene(R"({ "points": [[1, 2, 3], [1]] })"),
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "LoaderProbe.points", "item 1"}},
    {"missing reference",
     probeScene(R"({ "target": "Nowhere/Else" })"),
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "LoaderProbe.target", "no object at 'Nowhere/Else'"}},
    {"reference to an object without the component",
     probeScene(R"({ "mark": "Forest" })"),
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "LoaderProbe.mark", "'Forest' has no LoaderMark"}},
    {"missing reference in a list",
     probeScene(R"({ "targets": ["Forest", "./Gone"] })"),
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "LoaderProbe.targets", "item 1", "no object at './Gone'"}},
    {"reference into a prefab that lacks the object",
     instanceScene(
         R"({ "prefab": "tree", "name": "Oak" }, { "name": "Axe", "components": [ { "type": "LoaderProbe", "fields": { "target": "Forest/Oak/Crown/Leaf" } } ] })"),
     {{"prefabs/tree.json", kTreePrefab}},
     {"scenes/case.json", "object 'Forest/Axe'", "LoaderProbe.target", "'Forest/Oak/Crown' has no child 'Leaf'",
      "'Forest/Oak' is an instance of prefab prefabs/tree.json"}},
    {"reference not a path",
     probeScene(R"({ "target": 3 })"),
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "LoaderProbe.target", "expected an object path"}},
    {"missing prefab",
     instanceScene(R"({ "prefab": "nothing", "name": "Oak" })"),
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "prefab", "no prefab 'nothing'", "prefabs/nothing.json"}},
    {"prefab path leaving the assets",
     instanceScene(R"({ "prefab": "../outside.json", "name": "Oak" })"),
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "prefab", "leaves the assets folder"}},
    {"absolute prefab path",
     instanceScene(R"({ "prefab": "/etc/tree.json", "name": "Oak" })"),
     {},
     {"scenes/case.json", "object 'Forest/Oak'", "prefab", "absolute path"}},
    {"prefab including itself",
     instanceScene(R"({ "prefab": "loop", "name": "Oak" })"),
     {{"prefabs/loop.json", R"({ "object": { "name": "Loop", "children": [ { "prefab": "loop" } ] } })"}},
     {"prefabs/loop.json", "object 'Forest/Oak/Loop'", "prefab", "includes itself", "prefabs/loop.json -> prefabs/loop.json"}},
    {"prefabs including each other",
     instanceScene(R"({ "prefab": "ping", "name": "Oak" })"),
     {{"prefabs/ping.json", R"({ "object": { "name": "Ping", "children": [ { "prefab": "pong" } ] } })"},
      {"prefabs/pong.json", R"({ "object": { "name": "Pong", "children": [ { "prefab": "prefabs/ping.json" } ] } })"}},
     {"prefabs/pong.json", "object 'Forest/Oak/Pong/Ping'", "includes itself",
      "prefabs/ping.json -> prefabs/pong.json -> prefabs/ping.json"}},
    {"fault inside a prefab",
     instanceScene(R"({ "prefab": "bad", "name": "Oak" })"),
     {{"prefabs/bad.json",
       R"({ "object": { "name": "Bad", "children": [ { "name": "Part", "components": [ { "type": "LoaderMark", "fields": { "id": "one" } } ] } ] } })"}},
     {"prefabs/bad.json", "prefab instance 'Forest/Oak' in scenes/case.json", "object 'Forest/Oak/Part'", "LoaderMark.id",
      "expected an integer"}},
    {"prefab file without object",
     instanceScene(R"({ "prefab": "empty", "name": "Oak" })"),
     {{"prefabs/empty.json", R"({ "tags": [] })"}},
     {"prefabs/empty.json", "object: missing"}},
    {"override of a missing child",
     instanceScene(R"({ "prefab": "tree", "name": "Oak", "overrides": { "Crwn": { "active": false } } })"),
     {{"prefabs/tree.json", kTreePrefab}},
     {"scenes/case.json", "object 'Forest/Oak'", "overrides \"Crwn\"", "no child", "Crown"}},
    {"override climbing out of the instance",
     instanceScene(R"({ "prefab": "tree", "name": "Oak", "overrides": { "../Oak": { "active": false } } })"),
     {{"prefabs/tree.json", kTreePrefab}},
     {"scenes/case.json", "object 'Forest/Oak'", "overrides \"../Oak\"", "own children"}},
    {"override of a missing component",
     instanceScene(
         R"({ "prefab": "tree", "name": "Oak", "overrides": { "Crown": { "components": { "LoaderProbe": { "count": 1 } } } } })"),
     {{"prefabs/tree.json", kTreePrefab}},
     {"scenes/case.json", "object 'Forest/Oak/Crown'", "\"LoaderProbe\"", "no such component", "it has: LoaderMark"}},
    {"override of an unknown field",
     instanceScene(
         R"({ "prefab": "tree", "name": "Oak", "overrides": { "Crown": { "components": { "LoaderMark": { "idd": 1 } } } } })"),
     {{"prefabs/tree.json", kTreePrefab}},
     {"scenes/case.json", "object 'Forest/Oak/Crown'", "LoaderMark.idd", "unknown field", "id (integer)"}},
    {"override with a wrong value",
     instanceScene(
         R"({ "prefab": "tree", "name": "Oak", "overrides": { ".": { "components": { "LoaderMark": { "id": true } } } } })"),
     {{"prefabs/tree.json", kTreePrefab}},
     {"scenes/case.json", "object 'Forest/Oak'", "LoaderMark.id", "expected an integer"}},
    {"unknown override key",
     instanceScene(R"({ "prefab": "tree", "name": "Oak", "overrides": { "Crown": { "colour": 1 } } })"),
     {{"prefabs/tree.json", kTreePrefab}},
     {"scenes/case.json", "object 'Forest/Oak'", "overrides \"Crown\"", "unknown key 'colour'"}},
    {"placement under the instance's own override",
     instanceScene(R"({ "prefab": "tree", "name": "Oak", "overrides": { ".": { "position": [1, 2, 3] } } })"),
     {{"prefabs/tree.json", kTreePrefab}},
     {"scenes/case.json", "object 'Forest/Oak'", "overrides \".\"", "position", "on the instance itself"}},
    {"unknown instance key",
     instanceScene(R"({ "prefab": "tree", "name": "Oak", "override": {} })"),
     {{"prefabs/tree.json", kTreePrefab}},
     {"scenes/case.json", "object 'Forest/Oak'", "unknown key 'override'", "did you mean 'overrides'"}},
    {"bad JSON in a prefab",
     instanceScene(R"({ "prefab": "tree", "name": "Oak" })"),
     {{"prefabs/tree.json", "{ \"object\": \n\n { \"name\" } }"}},
     {"prefabs/tree.json", "bad JSON", "line 3"}},
};

// GoogleTest builds a new fixture object for each row and runs SetUp, the test body and TearDown
// on it, so files written for one row are gone before the next begins.
class SceneLoadErrors : public ::testing::TestWithParam<ErrorCase> {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders. Rows
    // within one process share the same path and rely on the clean-up between them.
    root_ = std::filesystem::temp_directory_path() / ("crownhold-scene-errors-" + std::to_string(::getpid()));
    // Clears what a run that died before TearDown may have left under a reused process id.
    // Removing a path that does not exist is not an error.
    std::filesystem::remove_all(root_);
    // Creates the missing parents as well, so root_ itself comes into being here.
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "prefabs");
  }
  // Runs even when the body ended early through a fatal assertion. The runtime and scene are
  // locals of the test body and are already destroyed by then.
  void TearDown() override { std::filesystem::remove_all(root_); }
  // The stream is a temporary that is flushed and closed at the end of the statement, so the
  // loader finds the whole text on disk. Writing to the same path again replaces the earlier
  // content.
  void write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }
  std::filesystem::path root_;
};

// The order matters: files first, then the live count, then the load. Exceptions other than
// SceneLoadError are not caught here, so GoogleTest reports them as a failure of the row.
TEST_P(SceneLoadErrors, StopTheLoadWithAMessageNamingFileObjectAndField) {
  const ErrorCase& c = GetParam();
  // The name must stay in step with the load call below and with the "scenes/case.json" fragments
  // in the table.
  write("scenes/case.json", c.scene);
  for (const File& f : c.prefabs) write(f.path, f.text);
  // A baseline rather than an assumed zero, since the counter is static and shared by the whole
  // process. The final check then measures this load alone.
  const int alive = LoaderMark::alive;
  try {
    // Declared inside the try block so that unwinding releases this handle, and the scene if one
    // was returned, before the live count is compared.
    auto runtime = loaderRuntime();
    // Must come before the load, which resolves "scenes/case.json" and the prefab names against
    // this root.
    runtime->service<ch::AssetRoot>().set(root_);
    auto scene = ch::SceneLoader::load("scenes/case.json", runtime);
    // Returns from the test at once, so the checks after the try block are skipped when a faulty
    // file loads.
    FAIL() << c.name << ": loaded without error";
  } catch (const ch::SceneLoadError& e) {
    std::string msg = e.what();
    // EXPECT rather than ASSERT lets one run report each fragment that is missing, together with
    // the full message.
    for (const std::string& part : c.mustName)
      EXPECT_NE(msg.find(part), std::string::npos) << c.name << ": '" << part << "' missing in: " << msg;
    // Holds for the JSON faults too, whose input itself contains line breaks.
    EXPECT_EQ(msg.find('\n'), std::string::npos) << "one line: " << msg;
  }
  // Reached after the exception has been handled, when the partly built objects must already be
  // gone. Rows with tree.json are the telling ones, as that prefab carries two marks.
  EXPECT_EQ(LoaderMark::alive, alive) << "a failed load leaves no component behind";
}

// The last argument turns a row into a test name. GoogleTest needs those names to be unique within
// the suite and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SceneLoadErrors, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) {
                           std::string n;
                           // Turns "active not a flag" into "active_not_a_flag". The cast to
                           // unsigned char matters because std::isalnum has undefined behaviour
                           // for negative values, which a plain char can hold.
                           for (char ch : std::string(info.param.name))
                             n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

}  // namespace
