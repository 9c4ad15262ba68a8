#pragma once
// A periodic jiggle of the local position, rotation and scale about their values on start:
// three sine waves, each with its own amplitude and frequency, all scaled by `power`.
// With the defaults only the scale pulses (x and z against y), which suits a pickup or a pad.
#include "platform/core/component.h"
#include "platform/core/math.h"

class OJig : public ch::Component {
  CH_COMPONENT(OJig)
 public:
  float power = 0.1f;
  bool jigPosition = true;
  ch::Vec3 positionJigAmount{0.f, 0.f, 0.f};
  float positionFrequency = 10.f;
  float positionTime = 0.f;
  bool jigRotation = true;
  ch::Vec3 rotationJigAmount{0.f, 0.f, 0.f};
  float rotationFrequency = 10.f;
  float rotationTime = 0.f;
  bool jigScale = true;
  ch::Vec3 scaleJigAmount{0.1f, -0.1f, 0.1f};
  float scaleFrequency = 10.f;
  float scaleTime = 0.f;
  ch::Vec3 basePosition{0.f};
  ch::Quat baseRotation{1.f, 0.f, 0.f, 0.f};
  ch::Vec3 baseScale{1.f};

  void start() override;
  void frameStep() override;
};
