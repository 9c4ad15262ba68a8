#pragma once
// Flat static ground: a slab whose top face lies at the object's origin (plus centre),
// `size` x by z wide and `thickness` deep.  Walkable for the navigation bake.
#include "platform/physics/collider.h"

namespace ch {

class GroundCollider : public Collider {
  CH_COMPONENT(GroundCollider)
 public:
  Vec2 size{1000.f, 1000.f};  // x and z extent
  float thickness = 1.f;
  ColliderShape shape() const override;
  bool isGround() const override { return true; }
};

}  // namespace ch
