#pragma once
// A billboard: every frame the object turns its forward axis to the main camera, upright.
#include "platform/core/component.h"

class CameraLook : public ch::Component {
  CH_COMPONENT(CameraLook)
 public:
  void frameStep() override;
};
