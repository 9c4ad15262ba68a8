#pragma once
// A box collider: `size` along the object's local axes, scaled by the object's world scale.
#include "platform/physics/collider.h"

namespace ch {

class BoxCollider : public Collider {
  CH_COMPONENT(BoxCollider)
 public:
  Vec3 size{1.f};
  ColliderShape shape() const override;
};

}  // namespace ch
