#pragma once
// The input of one frame: touches, the primary pointer and keys.
//
// The primary pointer is the mouse's main button or one finger: the finger that goes down
// while no other is down.  It is pressed when that finger goes down, follows that finger only,
// and is released when that finger comes up, whatever other fingers do meanwhile: a second
// finger never takes the joystick over from the first.  A finger that went down while another
// led stays a plain touch until it lifts.  A touch that ended this frame is still listed, in
// its Ended phase, for that frame.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_event.h"

namespace ch {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// Fingers are told apart by 0 to 9: ten at most on the screen at once.
inline constexpr int kMaxFingerId = 9;

struct Touch {
  int fingerId = 0;
  Vec2 position{0.f, 0.f};
  TouchPhase phase = TouchPhase::Began;
  bool operator==(const Touch&) const = default;
};

struct InputState {
  bool pointerHeld = false;
  bool pointerPressed = false;   // this frame
  bool pointerReleased = false;  // this frame
  Vec2 pointerPosition{0.f, 0.f};
  // Where the pointer went down, on the frame it was pressed (a press and a move in the same
  // frame leave pointerPosition at the moved point); (0, 0) on every other frame.
  Vec2 pointerPressPosition{0.f, 0.f};
  std::vector<Touch> touches;  // in the order the fingers went down
  std::vector<std::string> keysHeld, keysPressed, keysReleased;
  // The finger that leads the pointer; -1 while none does (the mouse, or no finger down).
  // Bookkeeping of how device events are applied: a frame's state is the same without it.
  int pointerFinger = -1;

  bool operator==(const InputState& o) const {
    return pointerHeld == o.pointerHeld && pointerPressed == o.pointerPressed && pointerReleased == o.pointerReleased &&
           pointerPosition == o.pointerPosition && pointerPressPosition == o.pointerPressPosition && touches == o.touches &&
           keysHeld == o.keysHeld && keysPressed == o.keysPressed && keysReleased == o.keysReleased;
  }

  // Drops what belonged to the last frame only: pressed/released flags, ended touches, and
  // the Began/Moved phases (they become Stationary).
  void beginFrame();
  // Applies one device event to this frame.
  void apply(const InputEvent& e);

  bool keyHeld(const std::string& key) const;
  bool keyPressed(const std::string& key) const;
  bool keyReleased(const std::string& key) const;
};

const char* touchPhaseName(TouchPhase p);
// Throws std::invalid_argument for an unknown name.
TouchPhase parseTouchPhase(const std::string& name);

}  // namespace ch
