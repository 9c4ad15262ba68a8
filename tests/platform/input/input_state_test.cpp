/*
 * Feeds hand-made events into an InputState and checks the pointer, touch and key state that
 * results. Each frame starts with beginFrame, which clears the one-frame flags and drops touches
 * that ended in the frame before; apply then folds in events one at a time. What is held carries
 * over between frames. Because the state is built up in order, the steps of a test depend on those
 * before them and can't be moved freely.
 */
#include <gtest/gtest.h>

#include "platform/input/input_state.h"

using namespace ch;

namespace {

// Leaves the touch flag at its default; a test that wants a mouse sets it afterwards.
InputEvent touchEvent(InputEvent::Kind k, int finger, Vec2 p) {
  InputEvent e;
  e.kind = k;
  e.finger = finger;
  e.position = p;
  return e;
}

TEST(InputState, ASecondFingerNeverTakesThePointerFromTheFirst) {
  using K = InputEvent::Kind;
  InputState s;
  s.beginFrame();
  s.apply(touchEvent(K::PointerDown, 3, {10, 20}));
  EXPECT_TRUE(s.pointerPressed);
  EXPECT_TRUE(s.pointerHeld);
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].fingerId, 3);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);

  // Finger 3 gets no event in this frame, so its touch goes from Began to Stationary while it
  // still leads the pointer.
  s.beginFrame();
  s.apply(touchEvent(K::PointerDown, 5, {300, 300}));  // a second finger
  s.apply(touchEvent(K::PointerMove, 5, {320, 280}));
  EXPECT_FALSE(s.pointerPressed) << "the pointer was already down";
  EXPECT_EQ(s.pointerPosition, Vec2(10, 20)) << "the first finger leads; the second one's moves are its own";
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Stationary);
  ASSERT_EQ(s.touches.size(), 2u);

  s.beginFrame();
  s.apply(touchEvent(K::PointerMove, 3, {15, 20}));
  EXPECT_EQ(s.pointerPosition, Vec2(15, 20));
  s.apply(touchEvent(K::PointerUp, 3, {16, 20}));
  EXPECT_TRUE(s.pointerReleased) << "the leading finger lifted";
  EXPECT_FALSE(s.pointerHeld);
  EXPECT_EQ(s.pointerPosition, Vec2(16, 20));
  ASSERT_EQ(s.touches.size(), 2u) << "an ended touch is listed in its frame";
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);

  // The second finger is still down but never becomes the pointer: no press, no moves.
  s.beginFrame();
  // The ended touch of finger 3 was dropped by beginFrame, so finger 5 has moved up to index 0.
  s.apply(touchEvent(K::PointerMove, 5, {200, 200}));
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].fingerId, 5);
  EXPECT_FALSE(s.pointerHeld);
  EXPECT_FALSE(s.pointerPressed);
  EXPECT_EQ(s.pointerPosition, Vec2(16, 20));

  // A new finger down while the second is still down leads a new press.
  s.beginFrame();
  s.apply(touchEvent(K::PointerDown, 8, {50, 60}));
  EXPECT_TRUE(s.pointerPressed);
  EXPECT_EQ(s.pointerPressPosition, Vec2(50, 60));
  s.apply(touchEvent(K::PointerUp, 5, {201, 200}));
  EXPECT_FALSE(s.pointerReleased) << "the second finger never led";
  EXPECT_TRUE(s.pointerHeld);
  s.beginFrame();
  s.apply(touchEvent(K::PointerUp, 8, {51, 60}));
  EXPECT_TRUE(s.pointerReleased);
  s.beginFrame();
  EXPECT_TRUE(s.touches.empty());
  EXPECT_FALSE(s.pointerReleased);
}

TEST(InputState, TapWithinOneFrameIsPressedAndReleased) {
  using K = InputEvent::Kind;
  for (bool touch : {true, false}) {
    InputState s;
    s.beginFrame();
    InputEvent down = touchEvent(K::PointerDown, 0, {5, 5}), up = touchEvent(K::PointerUp, 0, {5, 5});
    // Down and up must agree on the flag, as both passes use finger 0.
    down.touch = up.touch = touch;
    s.apply(down);
    s.apply(up);
    // Press and release both stay set after the lift, so code that looks once per frame still sees
    // a tap that began and ended between two looks.
    EXPECT_TRUE(s.pointerPressed) << (touch ? "touch" : "mouse");
    EXPECT_TRUE(s.pointerReleased) << (touch ? "touch" : "mouse");
    EXPECT_FALSE(s.pointerHeld) << (touch ? "touch" : "mouse");
    EXPECT_EQ(s.touches.size(), touch ? 1u : 0u) << "the mouse makes no touches";
  }
}

// Taps of one finger in one frame (down, up, down, down, ...): one entry for the finger, live
// after its last down, however many events the frame brings.
TEST(InputState, RepeatedTapsOfOneFingerInAFrameKeepOneTouch) {
  using K = InputEvent::Kind;
  InputState s;
  s.beginFrame();
  s.apply(touchEvent(K::PointerDown, 2, {5, 5}));
  s.apply(touchEvent(K::PointerUp, 2, {5, 5}));
  // Downs with no lift between them move the one entry instead of adding more. The last has i =
  // 999, so x ends at 6 + 999 = 1005.
  for (int i = 0; i < 1000; ++i) s.apply(touchEvent(K::PointerDown, 2, {6.f + static_cast<float>(i), 5}));
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(s.touches[0].position, Vec2(1005, 5));
  EXPECT_TRUE(s.pointerHeld);
  EXPECT_TRUE(s.pointerPressed);
  EXPECT_TRUE(s.pointerReleased) << "the lift earlier in the frame still counts";
  for (int i = 0; i < 1000; ++i) {
    s.apply(touchEvent(K::PointerUp, 2, {5, 5}));
    s.apply(touchEvent(K::PointerDown, 2, {5, 5}));
  }
  EXPECT_EQ(s.touches.size(), 1u);
  // Ending on a lift lets the next beginFrame remove the entry; after a down it would stay listed.
  s.apply(touchEvent(K::PointerUp, 2, {7, 7}));
  EXPECT_FALSE(s.pointerHeld);
  s.beginFrame();
  EXPECT_TRUE(s.touches.empty());
}

TEST(InputState, KeysArePressedOnceAndReleasedOnce) {
  InputState s;
  InputEvent k;
  k.kind = InputEvent::Kind::KeyDown;
  k.key = "Escape";
  s.beginFrame();
  s.apply(k);
  // A repeat for a key already held must not add a second entry to keysPressed.
  s.apply(k);  // key repeat
  EXPECT_TRUE(s.keyPressed("Escape"));
  EXPECT_EQ(s.keysPressed.size(), 1u);
  s.beginFrame();
  EXPECT_FALSE(s.keyPressed("Escape"));
  EXPECT_TRUE(s.keyHeld("Escape"));
  // Same frame as the held check above, so the release must show at once, without another
  // beginFrame.
  k.kind = InputEvent::Kind::KeyUp;
  s.apply(k);
  EXPECT_TRUE(s.keyReleased("Escape"));
  EXPECT_FALSE(s.keyHeld("Escape"));
}

}  // namespace
