#pragma once
// A coin pickup: one coin on arrival.  Coins are thrown higher than wood and stone.
#include "economy/pickup.h"

class coindrop : public pickup {
  CH_COMPONENT(coindrop)
 protected:
  float explosionForce() const override { return 25.f; }
  float upwardsModifier() const override { return 7.f; }
  void addUnit() override;
};
