#pragma once
// The input of one frame: touches, the primary pointer and keys.
//
// The primary pointer is the mouse's main button or the touches: it is held while any touch
// is down, pressed on the frame the first finger goes down, released on the frame the last
// finger comes up, and its position is the first touch's.  A touch that ended this frame is
// still listed, in its Ended phase, for that frame.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_event.h"

namespace ch {

enum class TouchPhase { Began, Moved, Stationary, Ended };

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
  std::vector<Touch> touches;    // in the order the fingers went down
  std::vector<std::string> keysHeld, keysPressed, keysReleased;

  bool operator==(const InputState&) const = default;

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
