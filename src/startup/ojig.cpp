/*
 * Swings an object's local position, rotation and scale around the values stored on start. Each
 * has a phase that grows by frame time times frequency, and its offset is amplitude times sine
 * times power. Offsets start from the stored base, so they do not pile up from frame to frame.
 */
#include "startup/ojig.h"

#include <cmath>

#include "game_rules.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

CH_REGISTER_COMPONENT(OJig) {
  t.field("power", &OJig::power, rules::count(0, 100));
  t.field("jigPosition", &OJig::jigPosition);
  t.field("positionJigAmount", &OJig::positionJigAmount, rules::place());
  t.field("positionFrequency", &OJig::positionFrequency, rules::speed());
  t.field("positionTime", &OJig::positionTime, rules::count(0, 1e9));
  t.field("jigRotation", &OJig::jigRotation);
  t.field("rotationJigAmount", &OJig::rotationJigAmount, rules::count(-360, 360));
  t.field("rotationFrequency", &OJig::rotationFrequency, rules::speed());
  t.field("rotationTime", &OJig::rotationTime, rules::count(0, 1e9));
  t.field("jigScale", &OJig::jigScale);
  t.field("scaleJigAmount", &OJig::scaleJigAmount, rules::count(-100, 100));
  t.field("scaleFrequency", &OJig::scaleFrequency, rules::speed());
  t.field("scaleTime", &OJig::scaleTime, rules::count(0, 1e9));
}

void OJig::start() {
  basePosition = object().localPosition();
  baseRotation = object().localRotation();
  baseScale = object().localScale();
}

void OJig::frameStep() {
  const float dt = scene().deltaTime();
  // The frequency is in radians per second: 10 gives a full swing in about 0.63 s.
  positionTime += dt * positionFrequency;
  rotationTime += dt * rotationFrequency;
  scaleTime += dt * scaleFrequency;
  if (jigPosition) object().setLocalPosition(basePosition + positionJigAmount * std::sin(positionTime) * power);
  if (jigRotation) object().setLocalRotation(baseRotation * ch::euler(rotationJigAmount * std::sin(rotationTime) * power));
  // With the default amounts and power, the peak adds 0.01 to x and z and takes 0.01 from y.
  if (jigScale) object().setLocalScale(baseScale + scaleJigAmount * std::sin(scaleTime) * power);
}
