#include "bot/hand.h"

using namespace ch;

namespace bot {

InputEvent Hand::event(InputEvent::Kind kind, const Vec2& at) {
  InputEvent e;
  e.kind = kind;
  e.position = at;
  e.finger = 0;
  e.touch = true;
  return e;
}

void Hand::steer(const Vec2& anchor, const Vec2& offset) {
  if (tapping()) return;
  if (!down_) {
    // Lifted this frame: down again on the next (up and down in one frame would read as a
    // finger that never came up, and the joystick would not take the press).
    if (liftedNow_) return;
    push(InputEvent::Kind::PointerDown, anchor);
    down_ = true;
    anchor_ = anchor;
    at_ = anchor;
  }
  Vec2 to = anchor_ + offset;
  if (to != at_) {
    push(InputEvent::Kind::PointerMove, to);
    at_ = to;
  }
}

void Hand::lift() {
  if (!down_ || tapping()) return;
  push(InputEvent::Kind::PointerUp, at_);
  down_ = false;
  liftedNow_ = true;
}

void Hand::tap(const Vec2& pixel) {
  if (tapping()) return;
  if (down_) {
    // Up first; the tap goes down a frame later (up and down in one frame would read as a
    // finger that never came up).
    push(InputEvent::Kind::PointerUp, at_);
    down_ = false;
    schedule(1, InputEvent::Kind::PointerDown, pixel);
    schedule(3, InputEvent::Kind::PointerUp, pixel);
    tapBusy_ = 5;
  } else {
    push(InputEvent::Kind::PointerDown, pixel);
    schedule(2, InputEvent::Kind::PointerUp, pixel);
    tapBusy_ = 4;
  }
}

InputState Hand::next() {
  state_.beginFrame();
  liftedNow_ = false;
  if (tapBusy_ > 0) --tapBusy_;
  for (const InputEvent& e : pending_) state_.apply(e);
  pending_.clear();
  // Scheduled events come due one frame at a time and go into the next frame's input.
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (--it->frames == 0) {
      pending_.push_back(it->event);
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
  return state_;
}

}  // namespace bot
