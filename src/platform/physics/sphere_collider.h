#pragma once
// A sphere collider; its radius may change at run time (the world rebuilds the shape on the
// next step or ray cast).  Scaled by the largest axis of the object's world scale.
#include "platform/physics/collider.h"

namespace ch {

class SphereCollider : public Collider {
  CH_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  // Throws std::invalid_argument for a negative or non-finite radius.
  void setRadius(float r);
  ColliderShape shape() const override;
};

}  // namespace ch
