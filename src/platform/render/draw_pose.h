#pragma once
// A draw-only change to a part's local placement: the renderer applies it on top of the
// object's own placement, so game logic and physics never see it.
#include "platform/core/math.h"

namespace ch {

struct DrawPose {
  Vec3 offset{0.f};                   // added to the local position (parent space)
  Quat rotation{1.f, 0.f, 0.f, 0.f};  // after the local rotation
  Vec3 scale{1.f};                    // multiplies the local scale
};

// The local matrix of a placement with a draw pose applied.
Mat4 posedLocalMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale, const DrawPose* pose);

}  // namespace ch
