#pragma once
// A plant that bends away as the hero walks through it and swings back once it has gone.
// Needs a trigger volume on its object.  At rest (`itsStable`) it does no work per frame.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class PlantRotator : public ch::Component {
  CH_COMPONENT(PlantRotator)
 public:
  static constexpr float maxBend = 30.f;   // degrees from rest
  static constexpr float restAngle = 4.f;  // back within this counts as at rest

  float bendSpeed = 100.f;
  float backSpeed = 3.f;
  ch::Quat firstRot{1.f, 0.f, 0.f, 0.f};
  bool playerIsAround = false;
  bool itsStable = true;

  void start() override;
  void frameStep() override;
  void triggerEnter(const ch::ContactInfo& c) override;
  void triggerLeave(const ch::ContactInfo& c) override;
};
