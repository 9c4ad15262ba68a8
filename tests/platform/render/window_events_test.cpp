// Window events through the renderer: SDL's real event queue, the device source and Input.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/device_input_source.h"
#include "platform/input/input.h"
#include "platform/render/render_fixture.h"

using namespace ch;
using namespace ch::test;

namespace {

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event mouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  return e;
}

struct Rig {
  Scene scene;
  GlRenderer renderer;
  Input& input = scene.system<Input>();
  Rig() { renderer.create(320, 240, "test", false); }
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
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
  const InputState& down = rig.frame();
  EXPECT_TRUE(down.pointerPressed);
  EXPECT_TRUE(down.pointerHeld);
  EXPECT_EQ(down.pointerPosition, Vec2(100.f, 50.f));
  EXPECT_TRUE(down.touches.empty()) << "the mouse is no touch";
  EXPECT_NE(std::dynamic_pointer_cast<DeviceInputSource>(rig.input.source()), nullptr);

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 130;
  move.motion.y = 70;
  push(move);
  const InputState& held = rig.frame();
  EXPECT_FALSE(held.pointerPressed);
  EXPECT_TRUE(held.pointerHeld);
  EXPECT_EQ(held.pointerPosition, Vec2(130.f, 70.f));

  push(mouseButton(SDL_MOUSEBUTTONUP, 131, 71));
  const InputState& up = rig.frame();
  EXPECT_TRUE(up.pointerReleased);
  EXPECT_FALSE(up.pointerHeld);
  EXPECT_FALSE(rig.renderer.quitRequested());
}

TEST(WindowEvents, FingersAreTouchesInScreenPixels) {
  CH_REQUIRE_DISPLAY();
  Rig rig;
  push(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  // SDL's copy of the touch as a mouse press must not count twice.
  SDL_Event synthetic = mouseButton(SDL_MOUSEBUTTONDOWN, 160, 60);
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  push(synthetic);
  const InputState& s = rig.frame();
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].fingerId, 7);
  EXPECT_EQ(s.touches[0].position, Vec2(160.f, 60.f));
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
}

TEST(WindowEvents, ResizeChangesTheScreenSizeTheSceneSees) {
  CH_REQUIRE_DISPLAY();
  Rig rig;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 400;
  e.window.data2 = 300;
  push(e);
  rig.frame();
  rig.renderer.draw(rig.scene);
  EXPECT_EQ(rig.scene.screenWidth, 400);
  EXPECT_EQ(rig.scene.screenHeight, 300);
  EXPECT_EQ(rig.renderer.readPixels().size(), 400u * 300u * 4u);
}

TEST(WindowEvents, EscapeOrClosingTheWindowAsksToQuit) {
  CH_REQUIRE_DISPLAY();
  {
    Rig rig;
    push(key(SDLK_a));
    rig.frame();
    EXPECT_FALSE(rig.renderer.quitRequested());
    push(key(SDLK_ESCAPE));
    rig.frame();
    EXPECT_TRUE(rig.renderer.quitRequested());
  }
  {
    Rig rig;
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    rig.frame();
    EXPECT_TRUE(rig.renderer.quitRequested());
  }
}

// A replay or script run keeps its own source: the devices do not leak into it.
TEST(WindowEvents, AScriptedSourceIsLeftAlone) {
  CH_REQUIRE_DISPLAY();
  Rig rig;
  struct Quiet : InputSource {
    InputState sample(uint64_t, double) override { return {}; }
  };
  auto quiet = std::make_shared<Quiet>();
  rig.input.setSource(quiet);
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  EXPECT_FALSE(rig.frame().pointerPressed);
  EXPECT_EQ(rig.input.source(), quiet);
}
