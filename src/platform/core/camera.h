#pragma once
// A camera: perspective projection from its object's placement.  The main camera is the
// active one on an object tagged "MainCamera".
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ch {

class Camera : public Component {
  CH_COMPONENT(Camera)
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.f;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  // Screen pixel (origin top left) to a world ray direction, and world point to screen pixel.
  Vec3 screenPointToRayDirection(const Vec2& pixel, int width, int height) const;
  Vec3 worldToScreenPoint(const Vec3& world, int width, int height) const;  // z: distance ahead
};

}  // namespace ch
