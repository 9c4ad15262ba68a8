#pragma once
// Turns SDL's mouse, touch and keyboard events into the input layer's device events: the
// left mouse button is the primary pointer (not a touch); fingers are touches, their
// positions scaled from SDL's 0..1 to screen pixels.  SDL's mouse events made up from
// touches are dropped, so a finger is not counted twice.
#include <optional>

#include "platform/input/input_event.h"

union SDL_Event;

namespace ch {

class SdlInputTranslator {
 public:
  // The device event for `e` on a screen of width x height pixels, if it is one.
  static std::optional<InputEvent> translate(const SDL_Event& e, int width, int height);
};

}  // namespace ch
