#pragma once
// The bot's one finger on the screen.  Goals ask it to steer (hold the finger down on the
// joystick, pushed one way), to lift, or to tap a pixel; once a frame it turns what was asked
// into that frame's pointer input.  Nothing else reaches the game.
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_event.h"
#include "platform/input/input_state.h"

namespace bot {

class Hand {
 public:
  // Down at `anchor` (when not down already) and moved to `anchor + offset`.  While the
  // finger is down the anchor stays where it went down, as the joystick's centre does.
  void steer(const ch::Vec2& anchor, const ch::Vec2& offset);
  // Lifts the finger (nothing when it is up).
  void lift();
  // A tap: down at `pixel`, up two frames later (a steering finger is lifted first).
  // Ignored while another tap is under way.
  void tap(const ch::Vec2& pixel);
  bool down() const { return down_; }
  bool tapping() const { return tapBusy_ > 0; }

  // This frame's input, from what was asked since the last call.
  ch::InputState next();

 private:
  static ch::InputEvent event(ch::InputEvent::Kind kind, const ch::Vec2& at);
  void push(ch::InputEvent::Kind kind, const ch::Vec2& at) { pending_.push_back(event(kind, at)); }
  void schedule(int frames, ch::InputEvent::Kind kind, const ch::Vec2& at) { scheduled_.push_back({frames, event(kind, at)}); }
  struct Later {
    int frames;  // frames after this one
    ch::InputEvent event;
  };
  ch::InputState state_;
  std::vector<ch::InputEvent> pending_;  // for the next frame
  std::vector<Later> scheduled_;         // a tap's later events
  int tapBusy_ = 0;                      // frames until a tap's finger is up and gone
  bool down_ = false;
  bool liftedNow_ = false;  // a lift went into this frame's input
  ch::Vec2 anchor_{0.f, 0.f};
  ch::Vec2 at_{0.f, 0.f};
};

}  // namespace bot
