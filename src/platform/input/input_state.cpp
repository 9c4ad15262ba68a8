/*
 * Keeps a running input state up to date from device events, and converts touch phases to and from
 * their names. beginFrame() turns the previous frame's state into the starting point of the next;
 * apply() then adds events one at a time, so their order matters. Touches and the primary pointer
 * are tracked side by side: each finger has its own list entry, while pointerFinger decides which
 * finger's events also reach the pointer fields.
 */
#include "platform/input/input_state.h"

#include <algorithm>
#include <stdexcept>

namespace ch {

namespace {
bool has(const std::vector<std::string>& v, const std::string& k) { return std::find(v.begin(), v.end(), k) != v.end(); }
}  // namespace

// Held keys, pointerHeld, pointerPosition and pointerFinger are left alone, which is what carries
// input over. Ended touches must go before the phases are reset, or a lifted finger would come
// back as Stationary.
void InputState::beginFrame() {
  pointerPressed = false;
  pointerPressPosition = Vec2(0.f);
  pointerReleased = false;
  std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches) t.phase = TouchPhase::Stationary;
  keysPressed.clear();
  keysReleased.clear();
}

void InputState::apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::PointerDown:
      if (e.touch) {
        // Each finger has at most one entry, so a burst of events cannot grow the list.
        auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
        if (it == touches.end()) {
          touches.push_back({e.finger, e.position, TouchPhase::Began});
        } else if (it->phase == TouchPhase::Ended) {
          // Lifted earlier in this frame and down again: the same finger begins anew.
          it->position = e.position;
          it->phase = TouchPhase::Began;
        } else {
          // The same finger twice without a lift: treat as a move.
          it->position = e.position;
          if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        }
        if (!pointerHeld) {
          // Only a finger that goes down while none leads takes the pointer.
          pointerFinger = e.finger;
          pointerPressed = true;
          pointerPressPosition = e.position;
          pointerHeld = true;
        }
        if (pointerFinger == e.finger) pointerPosition = e.position;
      } else {
        // A second mouse down without an up moves the pointer but counts as no new press.
        if (!pointerHeld) {
          pointerPressed = true;
          pointerPressPosition = e.position;
        }
        pointerHeld = true;
        pointerPosition = e.position;
      }
      break;
    case K::PointerMove:
      if (e.touch) {
        for (Touch& t : touches)
          if (t.fingerId == e.finger && t.phase != TouchPhase::Ended) {
            // Began outlasts moves in the same frame, so readers still see the touch start; an
            // event at an unchanged position leaves the phase as it is.
            if (t.position != e.position && t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            t.position = e.position;
          }
        if (pointerHeld && e.finger == pointerFinger) pointerPosition = e.position;
      } else {
        pointerPosition = e.position;
      }
      break;
    case K::PointerUp:
      if (e.touch) {
        for (Touch& t : touches)
          if (t.fingerId == e.finger && t.phase != TouchPhase::Ended) {
            t.position = e.position;
            t.phase = TouchPhase::Ended;
          }
        // With finger 0 leading and finger 1 also down, lifting 0 releases the pointer and leaves
        // it without a leader. Finger 1 does not take over: its later moves change only its own
        // touch entry.
        if (pointerHeld && e.finger == pointerFinger) {
          pointerPosition = e.position;
          pointerHeld = false;
          pointerReleased = true;
          pointerFinger = -1;
        }
      } else {
        pointerPosition = e.position;
        // An up with nothing held reports no release.
        if (pointerHeld) pointerReleased = true;
        pointerHeld = false;
        pointerFinger = -1;
      }
      break;
    case K::KeyDown:
      // Repeated downs of a held key are dropped. A key tapped within one frame ends up in
      // keysPressed and keysReleased but not in keysHeld.
      if (!has(keysHeld, e.key)) {
        keysHeld.push_back(e.key);
        keysPressed.push_back(e.key);
      }
      break;
    case K::KeyUp:
      if (has(keysHeld, e.key)) {
        std::erase(keysHeld, e.key);
        keysReleased.push_back(e.key);
      }
      break;
  }
}

bool InputState::keyHeld(const std::string& key) const { return has(keysHeld, key); }
bool InputState::keyPressed(const std::string& key) const { return has(keysPressed, key); }
bool InputState::keyReleased(const std::string& key) const { return has(keysReleased, key); }

const char* touchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
  }
  // Reached only by a value outside the enum.
  return "?";
}

TouchPhase parseTouchPhase(const std::string& name) {
  // Compares against touchPhaseName(), so both directions share one spelling.
  for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended})
    if (name == touchPhaseName(p)) return p;
  throw std::invalid_argument("unknown touch phase '" + name + "' (expected began, moved, stationary or ended)");
}

}  // namespace ch
