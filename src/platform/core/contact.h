#pragma once
// What a contact, trigger or particle report tells a component about the other side.
#include <string>

#include "platform/core/math.h"

namespace ch {

class SceneObject;
class Collider;

struct ContactInfo {
  SceneObject* other = nullptr;  // the other collider's scene object
  Collider* otherCollider = nullptr;
  bool otherIsTrigger = false;
  Vec3 point{0.f};   // a contact point (solid contacts only)
  Vec3 normal{0.f};  // pointing from the other collider towards this one
  const std::string& otherTag() const;
  bool otherHasTag(const std::string& tag) const;
};

}  // namespace ch
