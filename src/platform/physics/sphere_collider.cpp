/*
 * Describes a sphere by centre and radius for the physics side to build from, and announces radius
 * changes made through the setter.
 */
#include "platform/physics/sphere_collider.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/fields.h"

namespace ch {

CH_REGISTER_COMPONENT(SphereCollider) {
  describeColliderFields(t);
  t.field("radius", &SphereCollider::radius, atLeast(0), worldSize());
}

void SphereCollider::setRadius(float r) {
  // NaN compares false with everything, so the sign test alone would let it through; zero passes,
  // as in the field's lower bound.
  if (!std::isfinite(r) || r < 0.f)
    throw std::invalid_argument("SphereCollider on '" + object().path() + "': radius must be finite and not negative, got " +
                                std::to_string(r));
  radius = r;
  // Reached only once the new radius is stored; a rejected value changes nothing and announces
  // nothing.
  shapeChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

}  // namespace ch
