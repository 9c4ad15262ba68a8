#pragma once
// A capsule collider: `height` end to end (caps included) along `direction` (0 x, 1 y, 2 z).
#include "platform/physics/collider.h"

namespace ch {

class CapsuleCollider : public Collider {
  CH_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;
  ColliderShape shape() const override;
};

}  // namespace ch
