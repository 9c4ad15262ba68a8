#pragma once
// A row of the physics world's layer-collision matrix, kept in the scene: colliders on this
// object's layer meet only colliders on the layers listed (and nothing else, pairs of their
// own layer included unless listed).  Applied when the object comes into play; the rule is
// the layer's, so every object on the layer follows it.  Scene files:
//   {"type": "CollisionLayers", "fields": {"collidesWith": [10]}}
// A volume that only looks for one kind of thing (a fighter's reach) sits on a layer of its
// own with such a rule, so it never pairs with the ground, pickups or props around it.
#include <vector>

#include "platform/core/component.h"

namespace ch {

class CollisionLayers : public Component {
  CH_COMPONENT(CollisionLayers)
 public:
  std::vector<int> collidesWith;

  // Writes the rule into the physics world's matrix.
  void apply();
  void onActivation() override;
};

}  // namespace ch
