#pragma once
// Turns SDL's mouse, touch and keyboard events into the input layer's device events: the
// left mouse button is the primary pointer (not a touch); fingers are touches, their
// positions scaled from SDL's 0..1 to screen pixels.  SDL's mouse events made up from
// touches are dropped, so a finger is not counted twice.  Fingers are numbered as a phone
// numbers them: the lowest free number from 0 to kMaxFingerId while the finger is down (SDL's
// own identifiers are arbitrary 64-bit values); a finger beyond those is not followed.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/input/input_event.h"
#include "platform/input/input_state.h"

union SDL_Event;

namespace ch {

class SdlInputTranslator {
 public:
  // The device event for `e` on a screen of width x height pixels, if it is one.
  std::optional<InputEvent> translate(const SDL_Event& e, int width, int height);

 private:
  struct Slot {
    bool down = false;
    int64_t sdlId = 0;
  };
  // The finger number of SDL's finger `sdlId`: its own while down, else (on a press) the
  // lowest free one; none when it is not followed.
  std::optional<int> finger(int64_t sdlId, bool press, bool release);
  std::array<Slot, kMaxFingerId + 1> slots_{};
};

}  // namespace ch
