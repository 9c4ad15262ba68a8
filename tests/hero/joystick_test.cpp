// The joystick under scripted pointer input: walk and run flags at their thresholds, speed
// by offset (capped at the radius), the mounted factor, and a touch that starts on an
// interface element.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "combat/combattags.h"
#include "hero/joystickmovement.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/script_input_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/scenario.h"

namespace {

TEST(JoystickGait, ThresholdsTable) {
  struct Case {
    float length;
    bool walkBefore, runBefore, walkAfter, runAfter;
  } cases[] = {
      {0.f, false, true, false, true},                                       // no offset: as they were
      {5.f, false, true, false, true},                                       // 5 or less: as they were
      {5.01f, false, true, true, false},                                     // walk
      {59.9f, false, true, true, false},  {60.f, true, false, true, false},  // exactly 60: as they were (walking stays walking)
      {60.f, false, true, false, true},                                      // (running stays running)
      {60.01f, true, false, false, true},                                    // run
      {90.f, false, false, false, true},
  };
  for (const auto& c : cases) {
    bool walk = c.walkBefore, run = c.runBefore;
    joystickmovement::gaitFor(c.length, walk, run);
    EXPECT_EQ(walk, c.walkAfter) << c.length;
    EXPECT_EQ(run, c.runAfter) << c.length;
  }
}

class Joystick : public ::testing::Test {
 protected:
  ch::test::Scenario run{3};
  ch::Scene& scene = run.scene();
  ch::SceneObject* heroObj = nullptr;
  Player* hero = nullptr;
  ch::Animator* anim = nullptr;
  joystickmovement* stickCtl = nullptr;
  ch::SceneObject* button = nullptr;

  void SetUp() override {
    run.addMainCamera(ch::Vec3(0.f, 10.f, -8.f), ch::euler(50.f, 0.f, 0.f));

    heroObj = scene.createObject("Hero");
    heroObj->setTag(combattags::Player);
    hero = heroObj->addComponent<Player>();
    anim = scene.createObject("Model", heroObj)->addComponent<ch::Animator>();
    anim->setController("hero");

    ch::SceneObject* canvas = scene.createObject("Canvas");
    auto* c = canvas->addComponent<ch::Canvas>();
    c->scaleWithScreenSize = false;
    ch::SceneObject* base = scene.createObject("Base", canvas);
    base->addComponent<ch::RectTransform>();
    base->addComponent<ch::Image>()->raycastTarget = false;
    ch::SceneObject* stick = scene.createObject("Stick", base);
    stick->addComponent<ch::RectTransform>();
    stick->addComponent<ch::Image>()->raycastTarget = false;
    stickCtl = base->addComponent<joystickmovement>();
    stickCtl->stick = stick;
    stickCtl->player = heroObj;

    // A button in the top-left corner.
    button = scene.createObject("Button", canvas);
    auto* r = button->addComponent<ch::RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = ch::Vec2(0.f, 0.f);
    r->sizeDelta = ch::Vec2(200.f, 200.f);
    button->addComponent<ch::Image>();
  }

  void play(const std::string& script, int frames) {
    scene.system<ch::Input>().setSource(std::make_shared<ch::ScriptInputSource>(script, "joystick test"));
    scene.runFrames(frames);
  }
};

TEST_F(Joystick, RunThenCreepBackKeepsRunning) {
  // Frame by frame: down, out to 61 px (run), back to exactly 60 and to 4 px (both keep
  // running), then 30 px (walk), then release.
  play(R"([{"frame": 2, "down": [640, 400]},
           {"frame": 4, "move": [640, 339]},
           {"frame": 6, "move": [640, 340]},
           {"frame": 8, "move": [644, 400]},
           {"frame": 10, "move": [670, 400]},
           {"frame": 12, "up": true}])",
       5);
  EXPECT_TRUE(stickCtl->move);
  EXPECT_TRUE(anim->getBool("run"));
  EXPECT_FALSE(anim->getBool("walk"));
  scene.runFrames(2);
  EXPECT_TRUE(anim->getBool("run"));
  scene.runFrames(2);
  EXPECT_TRUE(anim->getBool("run"));
  EXPECT_FALSE(anim->getBool("walk"));
  scene.runFrames(2);
  EXPECT_TRUE(anim->getBool("walk"));
  EXPECT_FALSE(anim->getBool("run"));
  scene.runFrames(2);
  EXPECT_FALSE(stickCtl->move);
  EXPECT_FALSE(anim->getBool("walk"));
  EXPECT_FALSE(anim->getBool("run"));
  EXPECT_FALSE(stickCtl->object().getComponent<ch::Image>()->enabled());
}

TEST_F(Joystick, SpeedFollowsTheOffsetUpToTheRadiusRelativeToTheCamera) {
  struct Case {
    const char* what;
    float dx, dy;  // screen pixels, y down
    bool mounted;
    float cameraYaw;
    ch::Vec3 perSecond;
  } cases[] = {
      {"full deflection up the screen walks away from the camera", 0, -90, false, 0, {0, 0, 3.51f}},
      {"half deflection to the right", 45, 0, false, 0, {1.755f, 0, 0}},
      {"past the radius is no faster", 0, 300, false, 0, {0, 0, -3.51f}},
      {"mounted", 0, -90, true, 0, {0, 0, 4.5f}},
      {"a camera turned to look along +x: up the screen is +x", 0, -90, false, 90, {3.51f, 0, 0}},
  };
  for (const auto& c : cases) {
    hero->horse = c.mounted;
    scene.findPath("Main Camera")->setRotation(ch::euler(50.f, c.cameraYaw, 0.f));
    heroObj->setPosition(ch::Vec3(0.f));
    const uint64_t f = scene.frameCount() + 1;
    std::string script = "[{\"frame\": " + std::to_string(f) + ", \"down\": [640, 400]}, {\"frame\": " + std::to_string(f + 1) +
                         ", \"move\": [" + std::to_string(640 + c.dx) + ", " + std::to_string(400 + c.dy) +
                         "]}, {\"frame\": " + std::to_string(f + 62) + ", \"up\": true}]";
    scene.system<ch::Input>().setSource(std::make_shared<ch::ScriptInputSource>(script, c.what));
    scene.runFrames(2);
    ch::Vec3 from = heroObj->position();
    scene.runFrames(60);  // one second of holding
    ch::Vec3 moved = heroObj->position() - from;
    EXPECT_NEAR(moved.x, c.perSecond.x, 0.08f) << c.what;
    EXPECT_NEAR(moved.z, c.perSecond.z, 0.08f) << c.what;
    EXPECT_NEAR(moved.y, 0.f, 1e-5f) << c.what;
    scene.runFrames(3);
    EXPECT_FALSE(stickCtl->move) << c.what;
  }
}

// A quick flick: the finger goes down and is already 90 px up the screen when the frame is
// sampled.  The stick centres where the finger went down, so the flick walks the hero.
TEST_F(Joystick, AFlickAtTouchDownWalksFromWhereTheFingerWentDown) {
  play(R"([{"frame": 2, "down": [640, 400]}, {"frame": 2, "move": [640, 310]}, {"frame": 40, "up": true}])", 32);
  EXPECT_TRUE(stickCtl->move);
  EXPECT_NEAR(stickCtl->dir.y, 90.f, 1e-3f) << "the whole flick is the first push";
  EXPECT_GT(heroObj->position().z, 1.5f) << "half a second of full push away from the camera";
  EXPECT_TRUE(anim->getBool("run"));
}

TEST_F(Joystick, ATouchOnAnInterfaceElementShowsNoJoystick) {
  // The finger starts on the button and drags far out over the world: the press is the
  // button's, so the hero neither walks, nor turns, nor starts its gait.
  const ch::Quat facing = heroObj->rotation();
  play(R"([{"frame": 2, "down": [50, 50]}, {"frame": 4, "move": [50, 10]}, {"frame": 6, "move": [400, 300]},
           {"frame": 40, "up": true}])",
       30);
  EXPECT_FALSE(stickCtl->move);
  EXPECT_FALSE(stickCtl->object().getComponent<ch::Image>()->enabled());
  EXPECT_TRUE(ch::vecEqual(heroObj->position(), ch::Vec3(0.f)));
  EXPECT_TRUE(ch::rotationEqual(heroObj->rotation(), facing));
  EXPECT_FALSE(anim->getBool("walk"));
  EXPECT_FALSE(anim->getBool("run"));
}

TEST_F(Joystick, ADeadHeroIsNotSteered) {
  hero->dead = true;
  play(R"([{"frame": 2, "down": [640, 400]}, {"frame": 3, "move": [640, 310]}, {"frame": 40, "up": true}])", 30);
  EXPECT_FALSE(stickCtl->move);
  EXPECT_TRUE(ch::vecEqual(heroObj->position(), ch::Vec3(0.f)));
}

}  // namespace
