/*
 * Pins down the order and the frame in which a component hears of activation, start and its steps,
 * and when its delayed calls and sequences run. Recorder writes a line for each event into the
 * scenario's reports; the tests step the scene by hand and compare those lines. take() empties the
 * log, so tests also call it to drop setup lines before the part they check. Some lines end in @
 * and the frame count, which tells a late event from one merely out of order. Counter covers
 * physics steps, and the last tests cover look-ups and reparenting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "support/scenario.h"

namespace {

// Records every notification it gets, Godot-test style, so tests can assert the order.
class Recorder : public ch::Component {
  CH_COMPONENT(Recorder)
 public:
  // Into the scenario's reports, which the test reads in order.
  void note(std::string line) { scene().runtime().service<ch::test::Reports>().add(std::move(line)); }
  // Starts each line, so that several recorders can share one log.
  std::string label = "r";
  // Works once: the next frame step activates this object and clears the pointer.
  ch::SceneObject* activateOnFirstStep = nullptr;
  bool startZeroWaitOnStep = false;
  void onActivation() override { note(label + ".activation"); }
  void start() override { note(label + ".start"); }
  void frameStep() override {
    note(label + ".frame");
    if (startZeroWaitOnStep) {
      // Cleared so that later frame steps don't start the sequence again.
      startZeroWaitOnStep = false;
      startSequence("waitsNoTime");
    }
    if (activateOnFirstStep) {
      // The other object is told inside this call, so its activation line lands between this
      // component's frame and late lines.
      activateOnFirstStep->setActive(true);
      activateOnFirstStep = nullptr;
    }
  }
  void lateFrameStep() override { note(label + ".late"); }
  void onDeactivation() override { note(label + ".deactivation"); }
  // Carries the frame number, unlike pong, so tests can check when it ran as well as whether it
  // ran.
  void ping() { note(label + ".ping@" + std::to_string(scene().frameCount())); }
  void pong() { note(label + ".pong"); }
  // Meant to run as a delayed call itself: it cancels the waiting pings and asks for a pong with
  // no delay, while calls due in the same frame are still being worked through.
  void stopPings() {
    note(label + ".stop");
    cancelInvoke("ping");
    invoke("pong", 0.f);
  }

  // Each part notes its frame: started in frame 1, it writes seq0@1, seq1@2 and seq2@3.
  ch::Sequence waitsFrames() {
    note(label + ".seq0@" + std::to_string(scene().frameCount()));
    co_await ch::nextFrame();
    note(label + ".seq1@" + std::to_string(scene().frameCount()));
    co_await ch::nextFrame();
    note(label + ".seq2@" + std::to_string(scene().frameCount()));
  }
  ch::Sequence waitsNoTime() {
    co_await ch::waitSeconds(0.f);
    note(label + ".zero@" + std::to_string(scene().frameCount()));
  }
  // Never waits, so it is over before startSequence returns. The co_return is what makes this
  // function a coroutine.
  ch::Sequence endsAtOnce() {
    note(label + ".once");
    co_return;
  }
  // The second wait counts from the end of the first, so "more" comes 1.5 seconds after the start.
  ch::Sequence waitsSeconds() {
    co_await ch::waitSeconds(0.5f);
    note(label + ".half@" + std::to_string(scene().frameCount()));
    co_await ch::waitSeconds(1.0f);
    note(label + ".more@" + std::to_string(scene().frameCount()));
  }
};

// Tests reach these by name. For a name not listed here, invoke and startSequence throw, while
// callMethod returns false.
CH_REGISTER_COMPONENT(Recorder) {
  t.field("label", &Recorder::label);
  t.method("ping", &Recorder::ping);
  t.method("pong", &Recorder::pong);
  t.method("stopPings", &Recorder::stopPings);
  t.sequence("waitsFrames", &Recorder::waitsFrames);
  t.sequence("waitsSeconds", &Recorder::waitsSeconds);
  t.sequence("waitsNoTime", &Recorder::waitsNoTime);
  t.sequence("endsAtOnce", &Recorder::endsAtOnce);
}

class Counter : public ch::Component {
  CH_COMPONENT(Counter)
 public:
  int physics = 0;
  float dt = 0;
  void physicsStep() override {
    ++physics;
    // Read inside the step, where it gives the fixed physics step of 0.02 and not the frame's
    // 1/60.
    dt = scene().deltaTime();
  }
};
CH_REGISTER_COMPONENT(Counter) {}

// The members depend on their order: run has to exist before scene and reported can refer into it.
class Lifecycle : public ::testing::Test {
 protected:
  ch::test::Scenario run{ch::test::Scenario::Options{7, {}, true}};
  ch::Scene& scene = run.scene();
  // A view of the live log: reading it leaves the lines in place, while take() removes them.
  const std::vector<std::string>& reported = run.reports().lines();
  std::vector<std::string> take() { return run.reports().take(); }
};

using Log = std::vector<std::string>;

TEST_F(Lifecycle, ActivationComesBeforeStartAndStartBeforeFirstStep) {
  scene.beginBuild();
  auto* a = scene.createObject("A");
  a->addComponent<Recorder>()->label = "a";
  auto* b = scene.createObject("B", a);
  b->addComponent<Recorder>()->label = "b";
  EXPECT_TRUE(reported.empty()) << "nothing is told while the scene is being built";
  // Closing the build sends the activations that were held back, parent before child.
  scene.endBuild();
  EXPECT_EQ(take(), (Log{"a.activation", "b.activation"}));
  scene.step(1.0 / 60);
  // The phases run across the whole scene: every start, then every frame step, then every late
  // step, and not one object after the other.
  EXPECT_EQ(take(), (Log{"a.start", "b.start", "a.frame", "b.frame", "a.late", "b.late"}));
}

TEST_F(Lifecycle, ObjectActivatedDuringAFrameStartsBeforeItsFirstStep) {
  auto* late = scene.createObject("Late");
  // Switched off before the component is added, so no activation is noted until a's frame step
  // switches it on.
  late->setActive(false);
  late->addComponent<Recorder>()->label = "late";
  auto* a = scene.createObject("A");
  auto* ra = a->addComponent<Recorder>();
  ra->label = "a";
  ra->activateOnFirstStep = late;
  take();
  scene.step(1.0 / 60);
  // Activated in a's frame step: told at once, started before its late step.
  EXPECT_EQ(take(), (Log{"a.start", "a.frame", "late.activation", "a.late", "late.start", "late.late"}));
  scene.step(1.0 / 60);
  EXPECT_EQ(take(), (Log{"a.frame", "late.frame", "a.late", "late.late"}));
}

// Disabling the component and deactivating its object both stop the steps, and both are told at
// once, without waiting for the next step.
TEST_F(Lifecycle, InactiveObjectsAndDisabledComponentsGetNoSteps) {
  auto* a = scene.createObject("A");
  auto* r = a->addComponent<Recorder>();
  r->label = "a";
  scene.step(1.0 / 60);
  take();
  r->setEnabled(false);
  EXPECT_EQ(take(), (Log{"a.deactivation"}));
  scene.step(1.0 / 60);
  EXPECT_TRUE(take().empty());
  // The object is still active here, so enabling tells activation at once; the next line then
  // tells deactivation.
  r->setEnabled(true);
  a->setActive(false);
  EXPECT_EQ(take(), (Log{"a.activation", "a.deactivation"}));
  scene.step(1.0 / 60);
  EXPECT_TRUE(take().empty());
  a->setActive(true);
  scene.step(1.0 / 60);
  EXPECT_EQ(take(), (Log{"a.activation", "a.frame", "a.late"})) << "start runs only once";
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
  auto* p = scene.createObject("P");
  auto* c = scene.createObject("C", p);
  c->addComponent<Recorder>()->label = "c";
  take();
  p->setActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(take(), (Log{"c.deactivation"}));
  // C is already inactive through P, so this changes only its own flag and tells nothing. That
  // flag then keeps it asleep when P comes back.
  c->setActive(false);
  p->setActive(true);
  EXPECT_TRUE(take().empty()) << "a child inactive by itself stays asleep";
}

TEST_F(Lifecycle, DelayedCallsRunWhileInactiveAndCancelByName) {
  auto* a = scene.createObject("A");
  auto* r = a->addComponent<Recorder>();
  r->label = "a";
  scene.step(1.0 / 60);
  take();
  r->invoke("ping", 0.1f);
  r->invoke("ping", 0.1f);  // two of one name both run
  // Asked for last but due first, so it is the first line in the log.
  r->invoke("pong", 0.05f);
  a->setActive(false);
  take();
  scene.run(0.2);
  Log got = take();
  // Only the three calls are logged: the object is inactive, so its frame and late steps add
  // nothing.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], "a.pong");
  // Both pings were due at the same time, so they ran in the same frame and their lines are equal.
  EXPECT_EQ(got[1], got[2]);
  // rfind with position 0 tests for a prefix, which leaves the frame number open.
  EXPECT_EQ(got[1].rfind("a.ping@", 0), 0u);

  r->invoke("ping", 0.1f);
  r->invoke("pong", 0.1f);
  EXPECT_TRUE(r->isInvoking("ping"));
  r->cancelInvoke("ping");
  EXPECT_FALSE(r->isInvoking("ping"));
  scene.run(0.2);
  EXPECT_EQ(take(), (Log{"a.pong"}));
  EXPECT_THROW(r->invoke("nosuch", 1.f), std::invalid_argument);
}

TEST_F(Lifecycle, ADelayedCallCancelsAnotherDueInTheSameFrame) {
  auto* r = scene.createObject("A")->addComponent<Recorder>();
  r->label = "a";
  scene.step(1.0 / 60);
  take();
  r->invoke("ping", 0.2f);
  r->invoke("stopPings", 0.1f);  // due earlier, so it runs first when both fall due together
  // Due at the same moment as stopPings but asked for later, so stopPings goes first and cancels
  // this one too.
  r->invoke("ping", 0.1f);
  // One step of 0.25 seconds passes all three due times, 0.1, 0.1 and 0.2, so the calls meet in a
  // single frame.
  scene.step(0.25);
  Log got = take();
  EXPECT_EQ(std::count(got.begin(), got.end(), "a.stop"), 1);
  for (auto& l : got) EXPECT_EQ(l.find("ping"), std::string::npos) << "cancelled before it ran: " << l;
  scene.step(1.0 / 60);
  got = take();
  EXPECT_EQ(std::count(got.begin(), got.end(), "a.pong"), 1) << "a call made by a delayed call runs on a later frame";
}

TEST_F(Lifecycle, DelayedCallDueTimes) {
  auto* r = scene.createObject("A")->addComponent<Recorder>();
  r->label = "a";
  scene.step(1.0 / 60);  // frame 1, t = 1/60
  take();
  r->invoke("ping", 0.5f);  // due at t = 1/60 + 0.5, i.e. frame 31
  // Reaches frame 30, where the time is 0.5 and still short of the due time of about 0.517. Frame
  // 31 is the first to reach it.
  scene.runFrames(29);
  EXPECT_EQ(std::count(reported.begin(), reported.end(), "a.ping@30"), 0);
  scene.runFrames(1);
  EXPECT_EQ(std::count(reported.begin(), reported.end(), "a.ping@31"), 1);
}

TEST_F(Lifecycle, SequencesWaitFramesAndRunFirstStepAtOnce) {
  auto* r = scene.createObject("A")->addComponent<Recorder>();
  r->label = "a";
  scene.step(1.0 / 60);
  take();
  r->startSequence("waitsFrames");
  // No step has run since the start, so the part before the first wait runs inside startSequence.
  EXPECT_EQ(take(), (Log{"a.seq0@1"}));
  scene.step(1.0 / 60);
  auto got = take();
  EXPECT_EQ(got, (Log{"a.frame", "a.seq1@2", "a.late"})) << "resumes after frame steps, before late steps";
  scene.step(1.0 / 60);
  take();
  EXPECT_EQ(r->runningSequences(), 0);
}

TEST_F(Lifecycle, SequencesWaitSeconds) {
  auto* r = scene.createObject("A")->addComponent<Recorder>();
  r->label = "a";
  r->startSequence("waitsSeconds");  // started at t = 0
  scene.runFrames(90);
  Log got;
  // The component steps in all 90 frames, so its frame and late lines are filtered out.
  for (auto& l : take())
    if (l.find("half") != std::string::npos || l.find("more") != std::string::npos) got.push_back(l);
  // 0.5 seconds is 30 frames of 1/60, and the further second is 60 more, which gives frame 90.
  EXPECT_EQ(got, (Log{"a.half@30", "a.more@90"}));
}

TEST_F(Lifecycle, AWaitOfNoSecondsStillWaitsForTheNextFrame) {
  auto* r = scene.createObject("A")->addComponent<Recorder>();
  r->label = "a";
  scene.step(1.0 / 60);
  take();
  // Sequences resume after the frame steps, so one started in a frame step could be picked up
  // again in that same frame. This is the case that would show it.
  r->startZeroWaitOnStep = true;  // started in frame 2's frame step, before sequences resume
  scene.step(1.0 / 60);
  scene.step(1.0 / 60);
  Log got = take();
  EXPECT_EQ(std::find(got.begin(), got.end(), "a.zero@2"), got.end()) << "not in the frame that started it";
  EXPECT_NE(std::find(got.begin(), got.end(), "a.zero@3"), got.end());
}

TEST_F(Lifecycle, SequencesEndWhenObjectDeactivatedAndStopByName) {
  auto* a = scene.createObject("A");
  auto* r = a->addComponent<Recorder>();
  r->label = "a";
  r->startSequence("waitsFrames");
  r->startSequence("waitsSeconds");
  EXPECT_EQ(r->runningSequences(), 2);
  r->stopSequence("waitsSeconds");
  EXPECT_EQ(r->runningSequences(), 1);
  a->setActive(false);
  EXPECT_EQ(r->runningSequences(), 0);
  // Activating the object again does not bring back the sequences that deactivation ended.
  a->setActive(true);
  take();
  // Well past the 1.5 seconds that the longest sequence needs, so one that had survived would have
  // had time to write its lines.
  scene.runFrames(120);
  for (auto& l : take()) EXPECT_EQ(l.find("seq"), std::string::npos) << l;

  // Disabling only the component keeps its sequences going.
  r->startSequence("waitsFrames");
  r->setEnabled(false);
  // The sequence started at frame 120, so its two waits end in frames 121 and 122.
  scene.runFrames(2);
  auto got = take();
  EXPECT_NE(std::find(got.begin(), got.end(), "a.seq2@122"), got.end());
  EXPECT_THROW(r->startSequence("nosuch"), std::invalid_argument);
}

TEST_F(Lifecycle, StartingASequenceSaysHowItCameOut) {
  auto* a = scene.createObject("A");
  auto* r = a->addComponent<Recorder>();
  r->label = "a";
  EXPECT_EQ(r->startSequence("waitsFrames"), ch::SequenceStart::Running);
  // Finished within the call, so it is not counted as running; the 1 below is waitsFrames.
  EXPECT_EQ(r->startSequence("endsAtOnce"), ch::SequenceStart::Finished);
  EXPECT_EQ(r->runningSequences(), 1);
  a->setActive(false);
  take();
  EXPECT_EQ(r->startSequence("waitsFrames"), ch::SequenceStart::NotStarted);
  // The sequence is made here and handed over. The empty log below shows that making it runs none
  // of its body.
  EXPECT_EQ(r->startSequence(r->waitsFrames(), "made"), ch::SequenceStart::NotStarted);
  EXPECT_EQ(r->runningSequences(), 0);
  EXPECT_EQ(take(), Log{}) << "an inactive object runs no step of it";
  EXPECT_THROW(r->startSequence("nosuch"), std::invalid_argument) << "an unknown name is bad data, even when inactive";
}

TEST_F(Lifecycle, PhysicsStepsFollowElapsedTime) {
  auto* c = scene.createObject("A")->addComponent<Counter>();
  scene.runFrames(60);  // one second: 50 steps of 0.02
  EXPECT_EQ(c->physics, 50);
  EXPECT_FLOAT_EQ(c->dt, 0.02f);
  scene.step(1.0);  // a long frame is bounded
  // One second would call for 50 more steps, but a single frame runs no more than maxPhysicsSteps.
  EXPECT_EQ(c->physics, 50 + scene.maxPhysicsSteps);
}

TEST_F(Lifecycle, NamedMethodsAndComponentLookup) {
  auto* root = scene.createObject("Root");
  auto* kid = scene.createObject("Kid", root);
  auto* r = kid->addComponent<Recorder>();
  r->label = "k";
  EXPECT_TRUE(r->callMethod("pong"));
  EXPECT_FALSE(r->callMethod("missing"));
  EXPECT_EQ(root->getComponentInChildren<Recorder>(), r);
  // The search upwards begins with the object itself, so Kid finds its own component.
  EXPECT_EQ(kid->getComponentInParent<Recorder>(), r);
  EXPECT_EQ(root->getComponent<Recorder>(), nullptr);
  EXPECT_EQ(scene.findPath("Root/Kid"), kid);
  // Root has a single child at index 0; an index past the end gives null.
  EXPECT_EQ(root->child(1), nullptr);
  kid->setActive(false);
  // The search skips inactive children unless the argument asks for them, as on the next line.
  EXPECT_EQ(root->getComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->getComponentInChildren<Recorder>(true), r);
}

TEST_F(Lifecycle, ReparentingKeepsWorldPlacement) {
  auto* p = scene.createObject("P");
  p->setPosition({10, 0, 0});
  p->setRotation(ch::euler(0, 90, 0));
  p->setLocalScale({2, 2, 2});
  auto* c = scene.createObject("C");
  c->setPosition({10, 0, 5});
  c->setParent(p, true);
  EXPECT_TRUE(ch::vecEqual(c->position(), {10, 0, 5}));
  // C is 5 along z from P. P's quarter turn takes local x to -z and its scale doubles it, so local
  // x is -5 / 2 = -2.5.
  EXPECT_TRUE(ch::vecEqual(c->localPosition(), {-2.5f, 0, 0}));
  p->setPosition({0, 0, 0});
  // P moved by -10 on x and C kept its local placement, so C moved by the same amount.
  EXPECT_TRUE(ch::vecEqual(c->position(), {0, 0, 5}));
  c->setParent(nullptr, true);
  EXPECT_TRUE(ch::vecEqual(c->position(), {0, 0, 5}));
  // Without a parent, C is a root again beside P.
  EXPECT_EQ(scene.roots().size(), 2u);
}

}  // namespace
