/*
 * Registers the box's scene fields and hands its size and offset, still unscaled, to the world as
 * a ColliderShape.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/fields.h"

namespace ch {

CH_REGISTER_COMPONENT(BoxCollider) {
  describeColliderFields(t);
  t.field("size", &BoxCollider::size, atLeast(0), worldSize());
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

}  // namespace ch
