#include "platform/render/lighting.h"

#include "platform/core/fields.h"

namespace ch {

CH_REGISTER_COMPONENT(Lighting) {
  t.field("sunAngles", &Lighting::sunAngles);
  t.field("sunColor", &Lighting::sunColor);
  t.field("sunIntensity", &Lighting::sunIntensity);
  t.field("ambientSky", &Lighting::ambientSky);
  t.field("ambientGround", &Lighting::ambientGround);
  t.field("skyColor", &Lighting::skyColor);
  t.field("horizonColor", &Lighting::horizonColor);
  t.field("fogStart", &Lighting::fogStart);
  t.field("fogEnd", &Lighting::fogEnd);
  t.field("shadows", &Lighting::shadows);
  t.field("shadowDistance", &Lighting::shadowDistance);
  t.field("shadowStrength", &Lighting::shadowStrength);
}

Vec3 Lighting::sunDirection() const { return normalized(euler(sunAngles) * vec3::forward); }

}  // namespace ch
