// Window events through the renderer: SDL's real event queue, the device source and Input.
// Events are posted to the queue as the devices would post them.
#include <gtest/gtest.h>

#include "platform/input/device_input_source.h"
#include "platform/input/input.h"
#include "platform/render/render_fixture.h"
#include "platform/render/sdl_event_poster.h"

using namespace ch;
using namespace ch::test;

namespace {

// One scene and one hidden-from-the-test event path per case: the renderer drains SDL's queue into
// the scene's own Input, whose state the test then reads.
struct Rig {
  Scene scene;
  GlRenderer renderer;
  Input& input = scene.system<Input>();
  Rig() { renderer.create(320, 240, "test", false); }
  // The order matters: events pumped after the step would only be seen one frame later. The state
  // comes back by reference, so tests finish reading it before they call frame() again.
  const InputState& frame() {
    renderer.pumpEvents(input);
    scene.step(1.0 / 60);  // samples the input first
    return input.state();
  }
};

}  // namespace

TEST(WindowEvents, MouseIsThePrimaryPointerPressHoldRelease) {
  CH_REQUIRE_DISPLAY();
  Rig rig;
  ASSERT_TRUE(SdlEventPoster::mouseButton(true, 100, 50));
  const InputState& down = rig.frame();
  EXPECT_TRUE(down.pointerPressed);
  EXPECT_TRUE(down.pointerHeld);
  EXPECT_EQ(down.pointerPosition, Vec2(100.f, 50.f));
  EXPECT_TRUE(down.touches.empty()) << "the mouse is no touch";
  // No source was set by the test, so the first pump must have installed the device source itself.
  EXPECT_NE(std::dynamic_pointer_cast<DeviceInputSource>(rig.input.source()), nullptr);

  ASSERT_TRUE(SdlEventPoster::mouseMove(130, 70));
  // Only a move was posted, so the button has to stay held from the previous frame while the
  // pressed flag lasts for a single frame.
  const InputState& held = rig.frame();
  EXPECT_FALSE(held.pointerPressed);
  EXPECT_TRUE(held.pointerHeld);
  EXPECT_EQ(held.pointerPosition, Vec2(130.f, 70.f));

  ASSERT_TRUE(SdlEventPoster::mouseButton(false, 131, 71));
  const InputState& up = rig.frame();
  EXPECT_TRUE(up.pointerReleased);
  EXPECT_FALSE(up.pointerHeld);
  EXPECT_FALSE(rig.renderer.quitRequested());
}

TEST(WindowEvents, FingersAreTouchesInScreenPixels) {
  CH_REQUIRE_DISPLAY();
  Rig rig;
  ASSERT_TRUE(SdlEventPoster::finger("down", 7, 0.5f, 0.25f));
  // SDL's copy of the touch as a mouse press must not count twice.
  ASSERT_TRUE(SdlEventPoster::mouseButton(true, 160, 60, true));
  const InputState& s = rig.frame();
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].fingerId, 0) << "numbered as a phone numbers fingers, not by SDL's identifier";
  EXPECT_EQ(s.touches[0].position, Vec2(160.f, 60.f));
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
  // A second finger with an identifier far beyond the script's range is finger 1.
  ASSERT_TRUE(SdlEventPoster::finger("down", 4200000000LL, 0.25f, 0.5f));
  const InputState& t = rig.frame();
  ASSERT_EQ(t.touches.size(), 2u);
  EXPECT_EQ(t.touches[1].fingerId, 1);
}

TEST(WindowEvents, ResizeChangesTheScreenSizeTheSceneSees) {
  CH_REQUIRE_DISPLAY();
  Rig rig;
  ASSERT_TRUE(SdlEventPoster::windowResized(400, 300));
  rig.frame();
  // The frame above takes in the resize event, and drawing passes the new size on to the scene, so
  // the sizes are checked only after both.
  rig.renderer.draw(rig.scene);
  EXPECT_EQ(rig.scene.screenWidth, 400);
  EXPECT_EQ(rig.scene.screenHeight, 300);
  // Four bytes per pixel at the new size, 480000 in all; a buffer still at 320 by 240 would give
  // 307200.
  EXPECT_EQ(rig.renderer.readPixels().size(), 400u * 300u * 4u);
}

// Esc is the game's (it opens the pause menu); closing the window quits.
TEST(WindowEvents, EscapeReachesTheGameAndClosingTheWindowAsksToQuit) {
  CH_REQUIRE_DISPLAY();
  {
    Rig rig;
    ASSERT_TRUE(SdlEventPoster::keyDown("A"));
    rig.frame();
    EXPECT_FALSE(rig.renderer.quitRequested());
    ASSERT_TRUE(SdlEventPoster::keyDown("Escape"));
    EXPECT_TRUE(rig.frame().keyPressed("Escape"));
    EXPECT_FALSE(rig.renderer.quitRequested());
  }
  {
    Rig rig;
    ASSERT_TRUE(SdlEventPoster::quit());
    rig.frame();
    EXPECT_TRUE(rig.renderer.quitRequested());
  }
}

// A replay or script run keeps its own source: the devices do not leak into it.
TEST(WindowEvents, AScriptedSourceIsLeftAlone) {
  CH_REQUIRE_DISPLAY();
  Rig rig;
  // Reports an empty state for every frame, so any press seen below could only have come from the
  // devices.
  struct Quiet : InputSource {
    InputState sample(uint64_t, double) override { return {}; }
  };
  auto quiet = std::make_shared<Quiet>();
  // Set before the first frame, so the pump finds a source already in place and must neither
  // replace it nor feed it the mouse press.
  rig.input.setSource(quiet);
  ASSERT_TRUE(SdlEventPoster::mouseButton(true, 10, 10));
  EXPECT_FALSE(rig.frame().pointerPressed);
  EXPECT_EQ(rig.input.source(), quiet);
}
