/*
 * Drives an Animator through a two-layer sword-swing controller and checks what its states,
 * parameters and timed events do as scene time passes. A test sets parameters or plays a state,
 * then steps the scene; probe components on the same object write each event they receive into one
 * shared list, which the tests count and time. Layer 1 starts at weight 0, where events are held
 * back, so tests that expect its blows raise the weight first. The later tests cover loading:
 * faulty definitions, refused names, one read per file, and the scene field that names a
 * controller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim/animation_library.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

using namespace ch;

namespace {

struct Call {
  std::string who;
  std::string method;
  // Scene time in seconds when the call arrived, which can be up to a frame after the event's own
  // moment.
  double at;
};

// Receives the fixture controller's events and writes each call into a shared list.
class AnimProbe : public Component {
  CH_COMPONENT(AnimProbe)
 public:
  std::string label;
  // Not owned. The probes share one list, so the order of calls across them is kept; null records
  // nothing.
  std::vector<Call>* calls = nullptr;
  void record(const char* m) {
    if (calls) calls->push_back({label, m, scene().time()});
  }
  void slash1() { record("slash1"); }
  void doneslash() { record("doneslash"); }
  void hitfist() { record("hitfist"); }
  void flinched() { record("flinched"); }
  void footstep() { record("footstep"); }
};
// Events find a method by the registered string, while the tests count by the literal inside each
// method, so the two have to stay the same.
CH_REGISTER_COMPONENT(AnimProbe) {
  t.method("slash1", &AnimProbe::slash1);
  t.method("doneslash", &AnimProbe::doneslash);
  t.method("hitfist", &AnimProbe::hitfist);
  t.method("flinched", &AnimProbe::flinched);
  t.method("footstep", &AnimProbe::footstep);
}

// A component with none of the event methods, beside the receivers.
class AnimBystander : public Component {
  CH_COMPONENT(AnimBystander)
};
CH_REGISTER_COMPONENT(AnimBystander) {}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder has to be known before setController, which loads the definition by its bare
    // name.
    scene.runtime().service<AnimationLibrary>().addSearchDir(CROWNHOLD_TEST_FIXTURES "/animators");
    // Turns off the echo only: the history is still kept, and logged() reads it.
    scene.runtime().log().setEcho(false);
    hero = scene.createObject("Hero");
    anim = hero->addComponent<Animator>();
    anim->setController("swing");
    // Two receivers of one type, so a test can tell an event that reaches every component from one
    // that stops at the first.
    for (const char* l : {"first", "second"}) {
      auto* p = hero->addComponent<AnimProbe>();
      p->label = l;
      p->calls = &calls;
    }
    hero->addComponent<AnimBystander>();
  }

  int count(const std::string& who, const std::string& method) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.who == who && c.method == method; }));
  }
  std::vector<double> times(const std::string& who, const std::string& method) const {
    std::vector<double> out;
    for (auto& c : calls)
      if (c.who == who && c.method == method) out.push_back(c.at);
    return out;
  }
  // Counts log lines that contain the text, so a test can prove a warning came once and was not
  // repeated.
  int logged(const std::string& needle) const {
    return static_cast<int>(std::count_if(scene.runtime().log().history().begin(), scene.runtime().log().history().end(),
                                          [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
  }

  Scene scene;
  SceneObject* hero = nullptr;
  Animator* anim = nullptr;
  std::vector<Call> calls;
};

TEST_F(AnimatorTest, EventCallsEveryComponentThatHasItOncePerLoop) {
  anim->setLayerWeight(1, 1.f);
  anim->setFloat("attack", 0.1f);
  scene.runFrames(1);
  ASSERT_TRUE(anim->isInState(1, "slash"));
  // The state is entered during the frame above, so event times are measured from here. Three
  // seconds then hold slash1 at 0.4, 1.4 and 2.4; the next, at 3.4, falls outside.
  const double entered = scene.time();
  scene.run(3.0);
  for (const char* who : {"first", "second"}) {
    auto slash = times(who, "slash1");
    ASSERT_EQ(slash.size(), 3u) << who;
    for (size_t i = 0; i < slash.size(); ++i)  // 0.4 s into each 1 s pass, to within a frame
      EXPECT_NEAR(slash[i] - entered, 0.4 + static_cast<double>(i), 1.0 / 60 + 1e-9) << who << " pass " << i;
    EXPECT_EQ(count(who, "doneslash"), 3) << who;
  }
  // Within each pass the blow comes before its end.
  ASSERT_GE(calls.size(), 4u);
  // Both probes get the blow before the next event is raised, so the first two entries are one
  // event heard twice.
  EXPECT_EQ(calls[0].method, "slash1");
  EXPECT_EQ(calls[1].method, "slash1");
  EXPECT_EQ(calls[2].method, "doneslash");
}

TEST_F(AnimatorTest, EventsFireForEveryPassALongFrameJumpsOver) {
  anim->play("walk", 0);
  scene.step(2.1);  // passes 0..1 and 1..2 and a bit: footsteps at 0.25, 0.75, 1.25, 1.75
  EXPECT_EQ(count("first", "footstep"), 4);
  // Normalized time wraps with the loop: 2.1 s in a 1 s state reads 0.1.
  EXPECT_NEAR(anim->normalizedTime(0), 0.1f, 1e-4f);
}

TEST_F(AnimatorTest, SpeedParameterScalesStateTime) {
  anim->play("walk", 0);
  anim->setFloat("pace", 2.f);
  scene.run(1.0);  // two passes at double pace
  EXPECT_EQ(count("first", "footstep"), 4);
  anim->setFloat("pace", 0.f);
  // A pace of 0 freezes the state where it stands, so half a second later the time must be the
  // same.
  const float held = anim->normalizedTime(0);
  scene.run(0.5);
  EXPECT_FLOAT_EQ(anim->normalizedTime(0), held);
}

TEST_F(AnimatorTest, TriggerStartsTransitionAndIsConsumed) {
  ASSERT_TRUE(anim->isInState(0, "idle"));
  anim->setTrigger("dmg");
  EXPECT_TRUE(anim->getTrigger("dmg"));
  scene.runFrames(1);
  EXPECT_TRUE(anim->isInState(0, "flinch"));
  EXPECT_FALSE(anim->getTrigger("dmg"));
  // flinch (0.5 s, its event halfway) returns to idle by exit time, and stays there: the
  // trigger is gone.
  scene.run(1.0);
  EXPECT_TRUE(anim->isInState(0, "idle"));
  // A trigger left set would start a second flinch inside this second, with its event at about
  // 0.75 s, and the count would be 2.
  EXPECT_EQ(count("first", "flinched"), 1);
  // Reset before any step: no transition.
  anim->setTrigger("dmg");
  anim->resetTrigger("dmg");
  scene.runFrames(1);
  EXPECT_TRUE(anim->isInState(0, "idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionOnIntegerAndNotBackIntoItself) {
  anim->play("walk", 0, 0.5f);
  // The stage stays at 9, so the condition still holds on every later frame. If die could be
  // entered from itself, its time would start over and never reach the 0.5 s checked below.
  anim->setInteger("stage", 9);
  scene.runFrames(1);
  EXPECT_TRUE(anim->isInState(0, "die"));
  scene.run(0.5);
  EXPECT_TRUE(anim->isInState(0, "die"));
  EXPECT_NEAR(anim->stateTime(0), 0.5, 1e-6);  // entered after the first frame's step, never restarted
}

TEST_F(AnimatorTest, DisabledControllerRaisesNoEventsAndMakesNoTransitions) {
  anim->setLayerWeight(1, 1.f);
  anim->setFloat("attack", 0.1f);
  anim->setEnabled(false);
  scene.run(2.0);
  EXPECT_TRUE(calls.empty());
  // The attack value would have moved this layer into slash if transitions had run.
  EXPECT_TRUE(anim->isInState(1, "none"));
  // A disabled animator still takes orders: the state changes at once and the trigger is stored,
  // but neither time nor transitions move.
  anim->play("slash", 1, 0.3f);
  anim->setTrigger("dmg");
  scene.run(2.0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(anim->isInState(0, "idle"));
  EXPECT_FLOAT_EQ(anim->normalizedTime(1), 0.3f);  // no time either
  // Enabled again it carries on from where it was.
  anim->setEnabled(true);
  // From 0.3 the slash runs to 0.5 and passes slash1 at 0.4, while the stored trigger now starts
  // the flinch.
  scene.run(0.2);
  EXPECT_EQ(count("first", "slash1"), 1);
  EXPECT_TRUE(anim->isInState(0, "flinch"));
}

TEST_F(AnimatorTest, PlayFromNormalizedTime) {
  anim->setLayerWeight(1, 1.f);
  anim->setFloat("attack", 0.1f);  // keeps the layer in its swing
  anim->play("slash", 1, 0.5f);
  EXPECT_TRUE(anim->isInState(1, "slash"));
  EXPECT_FLOAT_EQ(anim->normalizedTime(1), 0.5f);
  // The swing ends at 0.95, short of the wrap at 1.0, so no new pass begins.
  scene.run(0.45);  // passes doneslash at 0.9, not slash1 (0.4 lies behind)
  EXPECT_EQ(count("first", "slash1"), 0);
  EXPECT_EQ(count("first", "doneslash"), 1);
  // Played again from its start: an event at the entry time fires at once on the next step.
  anim->play("punch", 1, 0.5f);  // hitfist at 0.3 s = normalized 0.5
  // The entry point itself counts as passed, so one frame is enough for an event lying exactly on
  // it.
  scene.runFrames(1);
  EXPECT_EQ(count("first", "hitfist"), 1);
  // Layer -1 finds the layer that has the state.
  anim->play("die");
  EXPECT_TRUE(anim->isInState(0, "die"));
}

TEST_F(AnimatorTest, LayerWeightsKeptInRangeAndSilenceAFadedOutLayer) {
  EXPECT_FLOAT_EQ(anim->getLayerWeight(0), 1.f);
  EXPECT_FLOAT_EQ(anim->getLayerWeight(1), 0.f);  // the definition's default
  anim->setLayerWeight(1, 1.7f);
  EXPECT_FLOAT_EQ(anim->getLayerWeight(1), 1.f);
  anim->setLayerWeight(1, -0.3f);
  EXPECT_FLOAT_EQ(anim->getLayerWeight(1), 0.f);
  anim->setLayerWeight(0, 0.2f);
  EXPECT_FLOAT_EQ(anim->getLayerWeight(0), 1.f);  // the base layer always weighs 1

  // At weight 0 the layer runs and changes state, but its blows are not raised.
  anim->setFloat("attack", 0.1f);
  // About 1.48 s are spent in slash, as the first frame only enters it, so the blows at 0.4 and
  // 1.4 pass unheard.
  scene.run(1.5);
  EXPECT_TRUE(anim->isInState(1, "slash"));
  EXPECT_EQ(count("first", "slash1"), 0);
  anim->setLayerWeight(1, 0.25f);
  // Runs on to about 2.48 s, which holds only the blow at 2.4. A count of 1 also shows that the
  // silenced blows were dropped, not saved up.
  scene.run(1.0);
  EXPECT_EQ(count("first", "slash1"), 1);
}

TEST_F(AnimatorTest, CrossfadeExposesBothStatesAndTheBlend) {
  anim->setLayerWeight(1, 1.f);
  anim->setBool("hit", true);
  scene.runFrames(1);
  ASSERT_TRUE(anim->isInState(1, "punch"));
  EXPECT_TRUE(anim->inTransition(1));
  EXPECT_EQ(anim->previousState(1), "none");
  // The frame that starts the fade adds no time to it.
  EXPECT_FLOAT_EQ(anim->transitionBlend(1), 0.f);
  scene.runFrames(6);  // 0.1 s of the 0.25 s fade
  // 0.1 s of 0.25 s gives 0.4.
  EXPECT_NEAR(anim->transitionBlend(1), 0.4f, 1e-5f);
  EXPECT_EQ(anim->previousState(1), "none");
  // 0.3 s in all, past the end of the fade; the blend then rests at 1.
  scene.run(0.2);
  EXPECT_FALSE(anim->inTransition(1));
  EXPECT_FLOAT_EQ(anim->transitionBlend(1), 1.f);
}

TEST_F(AnimatorTest, UnknownNamesAtRunTimeDoNothingAndAreLoggedOnce) {
  // Each mistake is made three times, so a count of 1 below proves that repeats stay quiet.
  for (int i = 0; i < 3; ++i) {
    anim->setBool("jump", true);
    anim->play("fly", 0);
    anim->setFloat("hit", 1.f);  // a bool, not a float
    anim->setLayerWeight(7, 1.f);
  }
  EXPECT_FALSE(anim->getBool("jump"));
  EXPECT_FALSE(anim->getBool("hit"));
  EXPECT_TRUE(anim->isInState(0, "idle"));
  // A layer that does not exist reads as an empty state name.
  EXPECT_EQ(anim->currentState(7), "");
  EXPECT_EQ(logged("no parameter 'jump'"), 1);
  EXPECT_EQ(logged("no state 'fly'"), 1);
  EXPECT_EQ(logged("parameter 'hit' is of another type"), 1);
  EXPECT_EQ(logged("no layer 7"), 1);
}

TEST_F(AnimatorTest, DeactivatedObjectStartsOverFromDefaults) {
  anim->setInteger("stage", 9);
  anim->setBool("hit", true);
  scene.runFrames(2);
  ASSERT_TRUE(anim->isInState(0, "die"));
  // No step comes between off and on, so the reset belongs to the switch itself. Disabling only
  // the component, by contrast, keeps its state and parameters.
  hero->setActive(false);
  hero->setActive(true);
  EXPECT_TRUE(anim->isInState(0, "idle"));
  EXPECT_EQ(anim->getInteger("stage"), 0);
  EXPECT_FALSE(anim->getBool("hit"));
  EXPECT_FLOAT_EQ(anim->getLayerWeight(1), 0.f);
}

TEST_F(AnimatorTest, SystemStepsOnlyActiveAnimators) {
  auto& sys = scene.system<AnimationSystem>();
  EXPECT_EQ(sys.animatorCount(), 1u);
  hero->setActive(false);
  // The count follows the switch at once, without a step.
  EXPECT_EQ(sys.animatorCount(), 0u);
  hero->setActive(true);
  EXPECT_EQ(sys.animatorCount(), 1u);
}

// ---- definitions ----

struct BadDefinition {
  const char* file;
  // Every one of these texts must appear in the error message.
  std::vector<std::string> mentions;
};

class AnimatorDefinitionErrors : public ::testing::TestWithParam<BadDefinition> {};

TEST_P(AnimatorDefinitionErrors, FailAtLoadNamingFileAndName) {
  const BadDefinition& c = GetParam();
  Scene scene;
  scene.runtime().service<AnimationLibrary>().addSearchDir(CROWNHOLD_TEST_FIXTURES "/animators");
  auto* a = scene.createObject("Thing")->addComponent<Animator>();
  try {
    a->setController(c.file);
    // FAIL returns from the test, so the check after the catch runs only when the load was
    // refused.
    FAIL() << c.file << " was accepted";
  } catch (const std::runtime_error& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find(std::string(c.file) + ".json"), std::string::npos) << msg;
    for (auto& m : c.mentions) EXPECT_NE(msg.find(m), std::string::npos) << msg << " lacks " << m;
  }
  // A refused file leaves the animator without any definition, not with a half-read one.
  EXPECT_EQ(a->definition(), nullptr);
}

// The expected words are those that lead to the fault: the wrong name and the state holding it, a
// JSON path, a line number or, for a missing file, the folder searched.
INSTANTIATE_TEST_SUITE_P(AnimatorFiles, AnimatorDefinitionErrors,
                         ::testing::Values(BadDefinition{"bad_state", {"unknown state 'runing'", "state 'idle'"}},
                                           BadDefinition{"bad_parameter", {"unknown parameter 'rn'", "state 'idle'"}},
                                           BadDefinition{"bad_default", {"default state 'stand'"}},
                                           BadDefinition{"bad_speed_parameter", {"speed parameter 'go' must be a float"}},
                                           BadDefinition{"bad_key", {"unknown key 'lenght'"}},
                                           BadDefinition{"bad_event_time", {"event 0 'hop'", "outside the state's length"}},
                                           BadDefinition{"bad_twice", {"key 'length' is written twice", "/layers/0/states/0"}},
                                           BadDefinition{"bad_syntax", {"bad JSON", "line 2"}},
                                           BadDefinition{"no_such_file", {"animators"}}));

// Controller names come from scene files and must not reach files outside the definition folders.
TEST(AnimationLibrary, RefusesNamesThatLeaveTheDefinitionFolders) {
  AnimationLibrary library;
  library.addSearchDir(CROWNHOLD_TEST_FIXTURES "/animators");
  struct Case {
    std::string name;
    const char* mentions;
  };
  // All three lead to the real swing file inside the allowed folder, so the refusal rests on how
  // the name is written, not on where it ends up. The second hides its ".." behind a leading
  // folder.
  for (const Case& c :
       {Case{"../animators/swing", "\"..\" is not allowed"}, Case{"sub/../../animators/swing.json", "\"..\" is not allowed"},
        Case{std::string(CROWNHOLD_TEST_FIXTURES) + "/animators/swing.json", "absolute path"}}) {
    try {
      library.get(c.name);
      // ADD_FAILURE does not return, so the remaining names are still tried.
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
  }
  // The file's own name, with its extension, is still found in the folders.
  EXPECT_EQ(library.get("swing.json")->layers().size(), 2u);
}

TEST(AnimationLibrary, ReadsEachFileOnce) {
  AnimationLibrary library;
  library.addSearchDir(CROWNHOLD_TEST_FIXTURES "/animators");
  auto a = library.get("swing");
  auto b = library.get("swing");
  // The same pointer, not just equal contents: both callers share one definition.
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->layers().size(), 2u);
}

TEST(AnimatorField, SceneValueLoadsTheControllerAndReportsItsFaults) {
  Scene scene;
  scene.runtime().service<AnimationLibrary>().addSearchDir(CROWNHOLD_TEST_FIXTURES "/animators");
  SceneObject* o = scene.createObject("Tree");
  auto* a = o->addComponent<Animator>();
  const FieldInfo* f = a->type().field("controller");
  ASSERT_NE(f, nullptr);
  std::vector<FieldContext::Fixup> fixups;
  FieldContext ctx(scene, *o, fixups, "Tree");
  // Goes through the registered field, by name and with a JSON value, instead of calling
  // setController directly.
  f->set(*a, nlohmann::json("swing"), ctx);
  ASSERT_NE(a->definition(), nullptr);
  EXPECT_EQ(a->layerCount(), 2);
  try {
    // The loader's error has to come out as a FieldError that still names the file; an exception
    // of an unrelated type would escape the catch and fail the test.
    f->set(*a, nlohmann::json("bad_state"), ctx);
    FAIL() << "accepted";
  } catch (const FieldError& e) {
    EXPECT_NE(std::string(e.what()).find("bad_state.json"), std::string::npos) << e.what();
  }
}

}  // namespace
