/*
 * Registers the capsule's scene fields and describes it to the world in local units.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/core/fields.h"

namespace ch {

CH_REGISTER_COMPONENT(CapsuleCollider) {
  describeColliderFields(t);
  t.field("radius", &CapsuleCollider::radius, atLeast(0), worldSize());
  t.field("height", &CapsuleCollider::height, atLeast(0), worldSize());
  t.field("direction", &CapsuleCollider::direction, between(0, 2));
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  // May be less than twice the radius: the world then clamps the straight part to 0, leaving a
  // sphere.
  s.height = height;
  s.axis = direction;
  return s;
}

}  // namespace ch
