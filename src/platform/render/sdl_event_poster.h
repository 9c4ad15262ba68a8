#pragma once
// Puts device events on SDL's real event queue, as the mouse, a touch screen, the keyboard
// or the window manager would: for driving an open window from tests and tools without
// reaching for SDL itself.  Each returns false when SDL refuses the event (no window open).
#include <cstdint>
#include <string>

namespace ch {

class SdlEventPoster {
 public:
  // The left mouse button; `fromTouch` marks the copy SDL makes of a touch.
  static bool mouseButton(bool down, int x, int y, bool fromTouch = false);
  static bool mouseMove(int x, int y);
  // A finger at (x, y) in 0..1 of the window; phase: "down", "move" or "up".
  static bool finger(const std::string& phase, int64_t fingerId, float x, float y);
  // A key going down, by SDL's key name ("Escape", "A", "Space").
  static bool keyDown(const std::string& keyName);
  static bool windowResized(int width, int height);
  static bool quit();
  // What the system says about the app: "will-enter-background", "did-enter-background",
  // "will-enter-foreground", "did-enter-foreground", "low-memory", "focus-lost", "focus-gained".
  static bool appEvent(const std::string& name);
};

}  // namespace ch
