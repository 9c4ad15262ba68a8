#pragma once
// The scene's light: one sun, a sky and ground ambient, the sky colours and distance haze.
// Put one on any object of the scene; without one the renderer uses these defaults.
#include "platform/core/fields.h"  // Color
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ch {

class Lighting : public Component {
  CH_COMPONENT(Lighting)
 public:
  // The direction the sunlight travels, as euler degrees of the sun (its forward).
  Vec3 sunAngles{50.f, -30.f, 0.f};
  Color sunColor{1.f, 0.95f, 0.85f, 1.f};
  float sunIntensity = 0.75f;
  Color ambientSky{0.62f, 0.68f, 0.78f, 1.f};
  Color ambientGround{0.42f, 0.40f, 0.34f, 1.f};
  Color skyColor{0.47f, 0.70f, 0.93f, 1.f};      // overhead
  Color horizonColor{0.80f, 0.89f, 0.96f, 1.f};  // and haze
  float fogStart = 45.f;
  float fogEnd = 160.f;
  bool shadows = true;
  float shadowDistance = 40.f;  // how far from the camera's view centre shadows reach
  float shadowStrength = 0.6f;  // 1 black shadows, 0 none

  Vec3 sunDirection() const;
};

}  // namespace ch
