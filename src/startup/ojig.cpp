/*
 * Rebuilds the local pose on each frame from the values stored on start plus a sine offset, so
 * errors do not add up. Three separate phases let position, rotation and scale swing at their own
 * pace.
 */
#include "startup/ojig.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

CH_REGISTER_COMPONENT(OJig) {
  t.field("power", &OJig::power);
  t.field("jigPosition", &OJig::jigPosition);
  t.field("positionJigAmount", &OJig::positionJigAmount);
  t.field("positionFrequency", &OJig::positionFrequency);
  t.field("positionTime", &OJig::positionTime);
  t.field("jigRotation", &OJig::jigRotation);
  t.field("rotationJigAmount", &OJig::rotationJigAmount);
  t.field("rotationFrequency", &OJig::rotationFrequency);
  t.field("rotationTime", &OJig::rotationTime);
  t.field("jigScale", &OJig::jigScale);
  t.field("scaleJigAmount", &OJig::scaleJigAmount);
  t.field("scaleFrequency", &OJig::scaleFrequency);
  t.field("scaleTime", &OJig::scaleTime);
}

void OJig::start() {
  basePosition = object().localPosition();
  baseRotation = object().localRotation();
  baseScale = object().localScale();
}

void OJig::frameStep() {
  const float dt = scene().deltaTime();
  // The phases advance even for a part that is switched off. At frequency 10 a full swing takes 2
  // pi / 10, about 0.63 seconds.
  positionTime += dt * positionFrequency;
  rotationTime += dt * rotationFrequency;
  scaleTime += dt * scaleFrequency;
  if (jigPosition) object().setLocalPosition(basePosition + positionJigAmount * std::sin(positionTime) * power);
  if (jigRotation) object().setLocalRotation(baseRotation * ch::euler(rotationJigAmount * std::sin(rotationTime) * power));
  // Amplitude 0.1 times power 0.1 peaks at 0.01, so a base of 1 swings between 0.99 and 1.01.
  if (jigScale) object().setLocalScale(baseScale + scaleJigAmount * std::sin(scaleTime) * power);
}
