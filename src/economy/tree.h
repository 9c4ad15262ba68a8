#pragma once
// A harvestable tree: four hits fell it, each playing the next chopping stage; a hero's hit
// also throws out three wood pickups.  A felled tree loses its capsule collider and grows
// back after `rebirthtime`.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace ch {
class Animator;
class SceneObject;
}  // namespace ch

class tree : public ch::Component {
  CH_COMPONENT(tree)
 public:
  float rebirthtime = 10.f;
  int cutnum = 4;
  ch::Animator* animator = nullptr;
  std::vector<ch::SceneObject*> woods;  // the pool of wood pickups, children of the tree
  ch::ObjectHandle player;              // where the pickups fly; set by the hero
  int woodnum = 0;

  void cut();    // a hit by the hero
  void cutwc();  // a hit by a woodcutter
  void rebirth();

  void start() override;

 private:
  void wearDown();
};
