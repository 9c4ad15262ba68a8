/*
 * Registers flat ground and describes it to the world as a slab.
 */
#include "platform/physics/ground_collider.h"

#include "platform/core/fields.h"

namespace ch {

CH_REGISTER_COMPONENT(GroundCollider) {
  describeColliderFields(t);
  t.field("size", &GroundCollider::size, atLeast(0), worldSize());
  t.field("thickness", &GroundCollider::thickness, atLeast(0), worldSize());
}

ColliderShape GroundCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Ground;
  s.center = center;
  // The Vec2's y is the z extent: size (40, 60) with thickness 2 becomes (40, 2, 60).
  s.size = Vec3(size.x, thickness, size.y);
  return s;
}

}  // namespace ch
