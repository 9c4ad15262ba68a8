#pragma once
// One thing that happened on an input device: a pointer (mouse button or finger) going down,
// moving or coming up, or a key going down or up.  Positions are screen pixels, top-left
// origin, y down.  The device source, scripts and the bot all speak in these.
#include <string>

#include "platform/core/math.h"

namespace ch {

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
  Kind kind = Kind::PointerMove;
  Vec2 position{0.f, 0.f};
  int finger = 0;     // touches: the finger's identifier
  bool touch = true;  // false for the mouse
  std::string key;    // key events: the key's name ("Escape", "Space", "A")
};

}  // namespace ch
