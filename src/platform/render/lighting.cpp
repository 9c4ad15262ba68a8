/*
 * Registers the scene light's settings as named fields with their allowed ranges, and turns the
 * sun's angles into a direction vector on request.
 */
#include "platform/render/lighting.h"

#include "platform/core/fields.h"

namespace ch {

CH_REGISTER_COMPONENT(Lighting) {
  t.field("sunAngles", &Lighting::sunAngles, between(-360, 360));
  t.field("sunColor", &Lighting::sunColor);
  t.field("sunIntensity", &Lighting::sunIntensity, atLeast(0));
  t.field("ambientSky", &Lighting::ambientSky);
  t.field("ambientGround", &Lighting::ambientGround);
  t.field("skyColor", &Lighting::skyColor);
  t.field("horizonColor", &Lighting::horizonColor);
  t.field("fogStart", &Lighting::fogStart, atLeast(0));
  t.field("fogEnd", &Lighting::fogEnd, atLeast(0));
  t.field("shadows", &Lighting::shadows);
  t.field("shadowDistance", &Lighting::shadowDistance, atLeast(0));
  t.field("shadowStrength", &Lighting::shadowStrength, between(0, 1));
}

// Rotates the forward axis by the angles and normalizes it, computed afresh on each call, so
// changing sunAngles needs no other update.
Vec3 Lighting::sunDirection() const { return normalized(euler(sunAngles) * vec3::forward); }

}  // namespace ch
