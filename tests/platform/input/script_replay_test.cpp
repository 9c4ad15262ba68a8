/*
 * Runs a scene on scripted or replayed pointer input and checks what a component in it sees frame
 * by frame. runWith builds a fresh scene with one PointerDragger, attaches the source and an
 * optional recorder, and returns the input seen plus the object's final position. The replay test
 * records a scripted run to a file, plays the file back in a second scene and expects both results
 * to match. Other tests give broken scripts and replays to the sources and check that the error
 * names the place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"
#include "platform/input/replay_input_source.h"
#include "platform/input/script_input_source.h"

// A component that does what a joystick does with the pointer: reads it in its frame step
// and moves its object by the drag, so the run's result depends on the input frame by frame.
class PointerDragger : public ch::Component {
  CH_COMPONENT(PointerDragger)
 public:
  // The input as one frame step saw it; the run's first frame is at index 0.
  struct Seen {
    bool pressed, held, released;
    ch::Vec2 position;
    int touches;
  };
  std::vector<Seen> seen;
  ch::Vec2 downAt{0.f};
  void frameStep() override {
    ch::Input& in = scene().system<ch::Input>();
    seen.push_back({in.pointerPressed(), in.pointerHeld(), in.pointerReleased(), in.pointerPosition(), in.touchCount()});
    // Must come before the held check: in the press frame both are true, and the drag then starts
    // from zero instead of from an old press point.
    if (in.pointerPressed()) downAt = in.pointerPosition();
    if (in.pointerHeld()) {
      // The drag is measured from the press point and applied as a speed. 60 pixels right and 60
      // up give d = (60, -60), which moves the object 0.06 units a second along both +x and +z.
      // The steps add up, so input that differs in a single held frame can shift the end position.
      ch::Vec2 d = in.pointerPosition() - downAt;
      object().setPosition(object().position() + ch::Vec3(d.x, 0.f, -d.y) * 0.001f * scene().deltaTime());
    }
  }
};
CH_REGISTER_COMPONENT(PointerDragger) {}

using namespace ch;

namespace {

// Gives each test its own directory, named after it, so tests don't overwrite each other's files.
// Call it only while a test is running, since current_test_info returns null otherwise. The
// directory is created but the file is not.
std::filesystem::path tempFile(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("crownhold_input_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

struct RunResult {
  std::vector<PointerDragger::Seen> seen;
  Vec3 end;
};

// Copies the results out before the local scene is destroyed. A null recorder means the run is not
// recorded.
RunResult runWith(std::shared_ptr<InputSource> source, std::shared_ptr<InputRecorder> recorder, int frames) {
  Scene scene;
  auto* d = scene.createObject("Hero")->addComponent<PointerDragger>();
  Input& in = scene.system<Input>();
  in.setSource(std::move(source));
  in.setRecorder(std::move(recorder));
  scene.runFrames(frames);
  return {d->seen, d->object().position()};
}

// Down at 0.5 s, a glide that reaches its end at 1.0 s, a jump at 1.5 s and a lift at 2.0 s. At 60
// frames a second these fall on indices 30, 60, 90 and 120 of the seen list.
const char* kDrag = R"([
  {"t": 0.5, "down": [640, 500]},
  {"t": 1.0, "drag": [700, 440]},
  {"t": 1.5, "move": [710, 440]},
  {"t": 2.0, "up": true}
])";

TEST(InputScript, DragGlidesBetweenKeyframesAndReleasesOnce) {
  RunResult r = runWith(std::make_shared<ScriptInputSource>(kDrag, "drag"), nullptr, 150);
  ASSERT_EQ(r.seen.size(), 150u);
  auto at = [&](int i) { return r.seen[static_cast<size_t>(i)]; };  // the (i+1)th frame starts at i/60 s
  EXPECT_FALSE(at(29).held);
  EXPECT_TRUE(at(30).pressed);
  EXPECT_EQ(at(30).position, Vec2(640, 500));
  EXPECT_EQ(at(30).touches, 1);
  EXPECT_FALSE(at(31).pressed);
  // Index 45 is 0.75 s, midway between the keyframes at 0.5 and 1.0 s: x = 640 + 30 and y = 500 -
  // 30.
  EXPECT_NEAR(at(45).position.x, 670.f, 1e-3f);  // halfway through the drag
  EXPECT_NEAR(at(45).position.y, 470.f, 1e-3f);
  EXPECT_EQ(at(60).position, Vec2(700, 440));
  EXPECT_EQ(at(75).position, Vec2(700, 440)) << "a move jumps at its time, it does not glide";
  EXPECT_EQ(at(90).position, Vec2(710, 440));
  EXPECT_TRUE(at(119).held);
  EXPECT_TRUE(at(120).released);
  EXPECT_EQ(at(120).position, Vec2(710, 440)) << "\"up\": true lifts where the pointer is";
  int presses = 0, releases = 0;
  for (auto& s : r.seen) presses += s.pressed, releases += s.released;
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
}

TEST(InputScript, FrameTimedScriptAppliesOnItsFrames) {
  const char* script = R"({"pointer": "mouse", "events": [
    {"frame": 2, "down": [10, 10]}, {"frame": 6, "drag": [50, 10]}, {"frame": 7, "up": [50, 10]}]})";
  RunResult r = runWith(std::make_shared<ScriptInputSource>(script, "frames"), nullptr, 10);
  // Frames count from 1, as the scene's frame count does: frame n is seen[n - 1].
  EXPECT_FALSE(r.seen[0].held);
  EXPECT_TRUE(r.seen[1].pressed);
  EXPECT_EQ(r.seen[1].touches, 0) << "a mouse script makes no touches";
  // Index 3 is frame 4, halfway from the down at frame 2 to the drag at frame 6, so x = 10 + 40 /
  // 2 = 30.
  EXPECT_EQ(r.seen[3].position, Vec2(30, 10));
  EXPECT_TRUE(r.seen[6].released);
}

TEST(InputReplay, RecordedScriptRunPlaysBackToTheSameResult) {
  auto file = tempFile("drag.replay");
  auto recorder = std::make_shared<InputRecorder>(file);
  RunResult scripted = runWith(std::make_shared<ScriptInputSource>(kDrag, "drag"), recorder, 150);
  // The glide changes the pointer on 30 of the 150 frames, and only a few others bring a press,
  // jump or lift.
  EXPECT_LT(recorder->linesWritten(), 60u) << "frames that only carry the input over are left out";
  // The scene inside runWith is gone by now, so this drops the last reference and the file is
  // complete before it is read.
  recorder.reset();  // closes the file

  RunResult replayed = runWith(std::make_shared<ReplayInputSource>(file), nullptr, 150);
  ASSERT_EQ(replayed.seen.size(), scripted.seen.size());
  for (size_t i = 0; i < scripted.seen.size(); ++i) {
    const auto &a = scripted.seen[i], &b = replayed.seen[i];
    // Compared exactly, so positions must survive being written as text and read back without
    // rounding.
    EXPECT_EQ(a.position, b.position) << "frame " << i;
    EXPECT_EQ(a.pressed, b.pressed) << "frame " << i;
    EXPECT_EQ(a.held, b.held) << "frame " << i;
    EXPECT_EQ(a.released, b.released) << "frame " << i;
    EXPECT_EQ(a.touches, b.touches) << "frame " << i;
  }
  EXPECT_EQ(scripted.end, replayed.end);
  // Without this, two runs in which nothing moved would also count as equal.
  EXPECT_NE(scripted.end, Vec3(0.f)) << "the drag moved the hero";
}

TEST(InputScript, BadScriptsAreNamedWithTheEvent) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // Each text breaks one rule and is paired with a fragment its error must hold. 1e400 overflows a
  // double, so the JSON parser rejects it, at column 20 where the number starts. 1e300 is a valid
  // double but too large for a float, so the check on the point has to catch it.
  const Case cases[] = {
      {R"([{"t": 1, "down": [1, 2]}, {"frame": 3, "up": true}])", "event 1"},
      {R"([{"t": 1, "down": [1, 2]}, {"t": 0.5, "up": true}])", "time order"},
      {R"([{"t": 1, "tap": [1, 2]}])", "unknown key 'tap'"},
      {R"([{"t": 1, "down": [1]}])", "[x, y]"},
      {R"([{"t": 1, "down": [1, 2], "up": true}])", "exactly one"},
      {R"([{"down": [1, 2]}])", "\"t\""},
      {R"({"pointer": "pen", "events": []})", "pointer"},
      {R"([{"t": 1, "down": [1, 2])", "JSON"},
      {R"([{"t": 0, "down": [1e400, 2]}])", "line 1, column 20: number overflow parsing '1e400'"},
      {R"([{"t": 0, "down": [1e300, 2]}])", "[x, y]"},
      {R"([{"t": 0, "down": [1, 2], "down": [3, 4]}])", "written twice"},
      {"[\n  {\"t\": 0,\n   \"up\": tru}]", "line 3"},
  };
  for (const auto& c : cases) {
    try {
      // Parsing happens in the constructor, so a bad script fails before any frame runs. The
      // second argument is the name the message must carry.
      ScriptInputSource s(c.text, "bot.json");
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::runtime_error& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("bot.json"), std::string::npos) << m;
      EXPECT_NE(m.find(c.mentions), std::string::npos) << m;
    }
  }
  // tempFile makes only the directory, so the script file doesn't exist and opening it must throw.
  EXPECT_THROW(ScriptInputSource::fromFile(tempFile("missing.json")), std::runtime_error);
}

TEST(InputReplay, DamagedReplayNamesFileAndLine) {
  auto file = tempFile("damaged.replay");
  {
    // The inner block closes the stream, so the lines are on disk before the reader opens the
    // file.
    std::ofstream out(file);
    out << R"({"replay": "crownhold-input-replay", "version": 1})"
        << "\n";
    out << R"({"frame": 3, "time": 0.05, "state": {"held": true, "pos": [1, 2]}})"
        << "\n";
    out << R"({"frame": 4, "time": 0.06, "state": {"held": "yes", "pos": [1, 2]}})"
        << "\n";
  }
  try {
    ReplayInputSource r(file);
    FAIL() << "a damaged replay was accepted";
  } catch (const std::runtime_error& e) {
    std::string m = e.what();
    EXPECT_NE(m.find(file.string()), std::string::npos) << m;
    EXPECT_NE(m.find("line 3"), std::string::npos) << m;
    EXPECT_NE(m.find("held"), std::string::npos) << m;
  }
  {
    // Opening the file again empties it, which leaves a frame line where the header should be.
    std::ofstream out(file);
    out << R"({"frame": 3, "state": {}})"
        << "\n";
  }
  EXPECT_THROW(ReplayInputSource r(file), std::runtime_error);  // no header line
}

// Whatever a replay line holds, the error names the file and the line.
TEST(InputReplay, EveryBadLineIsNamedWithFileAndLine) {
  const std::string header = R"({"replay": "crownhold-input-replay", "version": 1})";
  struct Case {
    const char* name;
    std::string text;
    const char* mentions;
  };
  const Case cases[] = {
      {"version as text", R"({"replay": "crownhold-input-replay", "version": "1"})", "line 1: version \"1\""},
      {"magic as number", R"({"replay": 7, "version": 1})", "line 1: not an input replay"},
      {"header a list", "[1, 2]", "line 1: not an input replay"},
      {"number overflow", header + "\n" + R"({"frame": 1, "time": 0, "state": {"pos": [1e400, 2]}})",
       "line 2: not valid JSON: column 43: number overflow parsing '1e400'"},
      {"point beyond a float", header + "\n" + R"({"frame": 1, "time": 0, "state": {"pos": [1e300, 2]}})",
       "line 2, frame 1: 'pos'"},
      {"finger beyond int",
       header + "\n" +
           R"({"frame": 1, "time": 0, "state": {"pos": [1, 2], "touches": [{"finger": 99999999999, "pos": [1, 2], "phase": "began"}]}})",
       "line 2, frame 1: touch 'finger' 99999999999 is not a finger (0 to 9)"},
      {"finger above 9",
       header + "\n" + R"({"frame": 4, "state": {"pos": [1, 2], "touches": [{"finger": 42, "pos": [1, 2], "phase": "began"}]}})",
       "line 2, frame 4: touch 'finger' 42 is not a finger (0 to 9)"},
      {"finger below 0",
       header + "\n" + R"({"frame": 4, "state": {"pos": [1, 2], "touches": [{"finger": -1, "pos": [1, 2], "phase": "began"}]}})",
       "line 2, frame 4: touch 'finger' -1 is not a finger"},
      {"same finger twice",
       header + "\n" +
           R"({"frame": 7, "state": {"pos": [1, 2], "touches": [{"finger": 3, "pos": [1, 2], "phase": "began"}, {"finger": 3, "pos": [5, 6], "phase": "moved"}]}})",
       "line 2, frame 7: finger 3 touches twice in one frame"},
      {"too many touches",
       header + "\n" + R"({"frame": 1, "state": {"pos": [1, 2]}})" + "\n" +
           [] {
             std::string t;
             for (int i = 0; i < 200000; ++i)
               t += std::string(i ? ", " : "") + R"({"finger": 1, "pos": [1, 2], "phase": "began"})";
             return R"({"frame": 2, "state": {"pos": [1, 2], "touches": [)" + t + "]}}";
           }(),
       "line 3, frame 2: 200000 touches in one frame; at most 10"},
      {"key twice", header + "\n" + R"({"frame": 1, "frame": 2, "state": {"pos": [1, 2]}})",
       "line 2: not valid JSON: key 'frame'"},
  };
  for (const Case& c : cases) {
    // Adds the case name to failures in this pass; ADD_FAILURE lets the loop go on to the
    // remaining cases.
    SCOPED_TRACE(c.name);
    std::istringstream in(c.text + "\n");
    try {
      // Reads from the stream; the path is just a label for the message, and no such file has to
      // exist.
      ReplayInputSource r(in, "runs/bot.replay");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("input replay 'runs/bot.replay'"), std::string::npos) << m;
      EXPECT_NE(m.find(c.mentions), std::string::npos) << m;
    }
  }
}

TEST(Input, WithoutASourceNothingIsPressedAndTouchesAreChecked) {
  Scene scene;
  Input& in = scene.system<Input>();
  scene.runFrames(2);
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_EQ(in.touchCount(), 0);
  // With no touches even index 0 is out of range, and it must throw rather than return an empty
  // touch.
  EXPECT_THROW(in.touch(0), std::out_of_range);
}

}  // namespace
