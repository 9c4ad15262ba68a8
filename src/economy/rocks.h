#pragma once
// A stone pickup: one stone on arrival.
#include "economy/pickup.h"

class rocks : public pickup {
  CH_COMPONENT(rocks)
 protected:
  float explosionForce() const override { return 30.f; }
  float upwardsModifier() const override { return 1.f; }
  void addUnit() override;
};
