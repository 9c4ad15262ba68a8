#pragma once
// A physics body held still (kinematic) for the first 14 seconds, then let fall and collide.
#include "platform/core/component.h"

namespace ch {
class Body;
}

class TurnOnAfterSeconds : public ch::Component {
  CH_COMPONENT(TurnOnAfterSeconds)
 public:
  static constexpr float holdSeconds = 14.f;

  ch::Body* _rigidbody = nullptr;

  void start() override;
  ch::Sequence wake();
};
