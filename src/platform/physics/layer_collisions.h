#pragma once
// Pairs of layers whose colliders never meet: no contacts, no trigger reports, no pushing.
// Set in the scene (for example enemies' sight volumes against each other and against the
// ground), applied to the physics world while the component is active and undone when it
// goes.  Particle effects choose what they hit by their own layer lists, not by these.
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace ch {

class LayerCollisions : public Component {
  CH_COMPONENT(LayerCollisions)
 public:
  // Editor value: [[a, b], ...], each a layer from 0 to 31.
  std::vector<std::pair<int, int>> ignore;

  void onActivation() override;
  void onDeactivation() override;

 private:
  void apply(bool collide);
};

}  // namespace ch
