// Pausing holds game time for as long as any reason holds it; paused frames keep input and the
// interface live and run nothing else; single steps and the time scale shape game time.
#include "platform/core/time_control.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/fields.h"
#include "platform/core/frame_profiler.h"
#include "platform/input/device_input_source.h"
#include "platform/input/input.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_test_support.h"
#include "support/scenario.h"

namespace {

// Game code of every kind: frame and late steps, a repeating delayed call, a sequence
// waiting for seconds; and a button's receiver.
class Ticker : public ch::Component {
  CH_COMPONENT(Ticker)
 public:
  int frames = 0, lates = 0, calls = 0, waits = 0, clicks = 0;
  void start() override {
    invokeRepeating("tick", 0.1f, 0.1f);
    startSequence("everyHalfSecond");
  }
  void frameStep() override { ++frames; }
  void lateFrameStep() override { ++lates; }
  void tick() { ++calls; }
  void clicked() { ++clicks; }
  ch::Sequence everyHalfSecond() {
    for (;;) {
      co_await ch::waitSeconds(0.5f);
      ++waits;
    }
  }
};
CH_REGISTER_COMPONENT(Ticker) {
  t.method("tick", &Ticker::tick);
  t.method("clicked", &Ticker::clicked);
  t.sequence("everyHalfSecond", &Ticker::everyHalfSecond);
}

// A pause menu's own animation: it keeps going while game time stands still.
class MenuPulse : public ch::Component {
  CH_COMPONENT(MenuPulse)
 public:
  int frames = 0;
  float lastDelta = -1.f, lastUnscaled = -1.f;
  bool runsWhilePaused() const override { return true; }
  void frameStep() override {
    ++frames;
    lastDelta = scene().deltaTime();
    lastUnscaled = scene().unscaledDeltaTime();
  }
};
CH_REGISTER_COMPONENT(MenuPulse) {}

struct PausableScene {
  ch::test::Scenario s{ch::test::Scenario::Options{1, {}, true}};
  ch::Scene& scene = s.scene();
  ch::TimeControl& time = s.runtime().timeControl();
  ch::SceneObject* ball = scene.createObject("Ball");
  Ticker* ticker = scene.createObject("Game")->addComponent<Ticker>();
  MenuPulse* pulse = scene.createObject("Menu")->addComponent<MenuPulse>();
  ch::SceneObject* canvas = scene.createObject("Canvas");
  std::shared_ptr<ch::DeviceInputSource> device = std::make_shared<ch::DeviceInputSource>();

  PausableScene() {
    ball->setPosition({0, 10, 0});
    ball->addComponent<ch::SphereCollider>();
    ball->addComponent<ch::Body>();
    canvas->addComponent<ch::Canvas>()->referenceResolution = {1280, 720};
    ch::SceneObject* button = scene.createObject("Resume", canvas);
    uitest::place(*button, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    button->addComponent<ch::Image>();
    button->addComponent<ch::Button>()->addListener(*ticker, "clicked");
    scene.system<ch::Input>().setSource(device);
  }
  void tap(ch::Vec2 at) {
    ch::InputEvent e;
    e.position = at;
    e.kind = ch::InputEvent::Kind::PointerDown;
    device->applyDeviceEvent(e);
    e.kind = ch::InputEvent::Kind::PointerUp;
    device->applyDeviceEvent(e);
  }
};

TEST(TimeControl, PausedFramesRunNoGameCodeAndKeepTheInterfaceLive) {
  PausableScene p;
  p.s.simulate(1.5);
  const double time = p.scene.time();
  const float ballY = p.ball->position().y;
  const int frames = p.ticker->frames, lates = p.ticker->lates, calls = p.ticker->calls, waits = p.ticker->waits;
  const uint64_t physicsSteps = p.scene.system<ch::PhysicsWorld>().stepCount();
  ASSERT_GT(calls, 5);
  ASSERT_GT(waits, 1);
  ASSERT_LT(ballY, 9.f) << "the ball falls while time runs";

  p.time.pause(ch::TimeControl::kMenu);
  const double unscaled = p.scene.unscaledTime();
  const int pulses = p.pulse->frames;
  p.s.frames(120);
  EXPECT_DOUBLE_EQ(p.scene.time(), time) << "game time stands still";
  EXPECT_FLOAT_EQ(p.ball->position().y, ballY) << "no physics";
  EXPECT_EQ(p.scene.system<ch::PhysicsWorld>().stepCount(), physicsSteps);
  EXPECT_EQ(p.ticker->frames, frames);
  EXPECT_EQ(p.ticker->lates, lates);
  EXPECT_EQ(p.ticker->calls, calls) << "no delayed calls";
  EXPECT_EQ(p.ticker->waits, waits) << "no sequences";
  EXPECT_NEAR(p.scene.unscaledTime() - unscaled, 2.0, 1e-6) << "real time goes on";
  // What asked to run while paused does, with a game frame time of 0.
  EXPECT_EQ(p.pulse->frames, pulses + 120);
  EXPECT_EQ(p.pulse->lastDelta, 0.f);
  EXPECT_NEAR(p.pulse->lastUnscaled, 1.0 / 60.0, 1e-6);
  // A button on the HUD still answers a tap.
  p.tap({150, 150});
  p.s.frames(1);
  EXPECT_EQ(p.ticker->clicks, 1);
  EXPECT_DOUBLE_EQ(p.scene.time(), time);

  p.time.resume(ch::TimeControl::kMenu);
  p.s.simulate(1.0);
  EXPECT_NEAR(p.scene.time(), time + 1.0, 1e-6);
  EXPECT_LT(p.ball->position().y, ballY);
  EXPECT_GT(p.ticker->calls, calls + 5) << "delayed calls are due by game time, which did not pass while paused";
  EXPECT_LE(p.ticker->calls, calls + 11);
}

TEST(TimeControl, EachReasonHoldsThePauseOnItsOwn) {
  ch::TimeControl t;
  EXPECT_FALSE(t.paused());
  t.pause(ch::TimeControl::kMenu);
  t.pause(ch::TimeControl::kBackground);
  t.pause(ch::TimeControl::kMenu);  // the same reason again changes nothing
  EXPECT_EQ(t.pauseReasons(), (std::vector<std::string>{"menu", "background"}));
  t.resume(ch::TimeControl::kMenu);  // the menu closes while the app is in the background
  EXPECT_TRUE(t.paused());
  EXPECT_TRUE(t.pausedBy(ch::TimeControl::kBackground));
  EXPECT_FALSE(t.pausedBy(ch::TimeControl::kMenu));
  t.resume(ch::TimeControl::kDeveloper);  // not held: nothing happens
  EXPECT_TRUE(t.paused());
  t.resume(ch::TimeControl::kBackground);
  EXPECT_FALSE(t.paused());
  EXPECT_THROW(t.pause(""), std::invalid_argument);
}

TEST(TimeControl, OneFrameStepsRunOrdinaryFramesWhilePaused) {
  PausableScene p;
  p.s.frames(10);
  p.time.stepOneFrame();  // running: no effect
  EXPECT_EQ(p.time.pendingSteps(), 0);
  p.time.pause(ch::TimeControl::kDeveloper);
  const double time = p.scene.time();
  const int frames = p.ticker->frames;
  p.time.stepOneFrame();
  p.s.step(0.5);  // however long the real frame took, a step is one frame of 1/60 s
  EXPECT_NEAR(p.scene.time(), time + ch::TimeControl::kStepSeconds, 1e-9);
  EXPECT_EQ(p.ticker->frames, frames + 1);
  p.s.frames(5);
  EXPECT_EQ(p.ticker->frames, frames + 1) << "paused again after the step";
  // Three steps: 1/20 s, which owes the physics two and a half steps of 0.02 s.
  const uint64_t steps = p.scene.system<ch::PhysicsWorld>().stepCount();
  p.time.stepOneFrame(3);
  p.s.frames(10);
  EXPECT_EQ(p.ticker->frames, frames + 4);
  EXPECT_GE(p.scene.system<ch::PhysicsWorld>().stepCount(), steps + 2);
  EXPECT_NEAR(p.scene.time(), time + 4 * ch::TimeControl::kStepSeconds, 1e-9);
  // Steps left over when time runs again are dropped.
  p.time.stepOneFrame(5);
  p.time.resume(ch::TimeControl::kDeveloper);
  EXPECT_EQ(p.time.pendingSteps(), 0);
}

struct ScaleCase {
  const char* name;
  float scale;
};
class TimeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScale, GameTimeAndPhysicsRunAtTheScale) {
  PausableScene p;
  p.time.setTimeScale(GetParam().scale);
  p.s.simulate(2.0);
  EXPECT_NEAR(p.scene.time(), 2.0 * GetParam().scale, 1e-4);
  EXPECT_NEAR(p.scene.unscaledTime(), 2.0, 1e-6);
  // 0.02 s physics steps owed by the game time, give or take one.
  const double owed = 2.0 * GetParam().scale / 0.02;
  EXPECT_NEAR(static_cast<double>(p.scene.system<ch::PhysicsWorld>().stepCount()), owed, 1.5);
  EXPECT_NEAR(p.ticker->calls, 2.0 * GetParam().scale / 0.1, 1.5);
}
INSTANTIATE_TEST_SUITE_P(Scales, TimeScale,
                         ::testing::Values(ScaleCase{"quarter", 0.25f}, ScaleCase{"normal", 1.f}, ScaleCase{"four", 4.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimeControl, RefusesTimeScalesOutsideItsRange) {
  ch::TimeControl t;
  for (float bad : {0.f, -1.f, 100.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    EXPECT_THROW(t.setTimeScale(bad), std::invalid_argument) << bad;
  EXPECT_EQ(t.timeScale(), 1.f);
}

TEST(FrameProfiler, SharesOfEachFrameGoToTheSystemsThatSpentThem) {
  PausableScene p;
  ch::FrameProfiler profiler(30);
  p.s.runtime().setProfiler(&profiler);
  p.s.frames(40);
  p.s.runtime().setProfiler(nullptr);
  EXPECT_EQ(profiler.size(), 30u) << "the last 30 frames";
  ch::FrameProfiler::Seconds sum = profiler.sum();
  EXPECT_GT(sum[static_cast<size_t>(ch::FramePart::Physics)], 0.0);
  EXPECT_GT(sum[static_cast<size_t>(ch::FramePart::Components)], 0.0);
  EXPECT_GT(sum[static_cast<size_t>(ch::FramePart::Interface)], 0.0);
  EXPECT_EQ(sum[static_cast<size_t>(ch::FramePart::Drawing)], 0.0) << "nothing drew";
  p.s.frames(5);
  EXPECT_EQ(profiler.size(), 30u) << "nothing is measured without a profiler";
}

}  // namespace
