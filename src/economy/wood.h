#pragma once
// A wood pickup: one wood on arrival.  It also puts its rotation back when it returns.
#include "economy/pickup.h"

class wood : public pickup {
  CH_COMPONENT(wood)
 public:
  ch::Quat frot{1.f, 0.f, 0.f, 0.f};

 protected:
  float explosionForce() const override { return 30.f; }
  float upwardsModifier() const override { return 1.f; }
  void addUnit() override;
  void rememberRotation() override;
  void restoreRotation() override;
};
