#pragma once
// A pair of looks for an object that may block the camera's view of the hero: its own
// material and a see-through one.  The camera rig swaps them.
#include "platform/core/component.h"
#include "platform/render/material.h"

class changemat : public ch::Component {
  CH_COMPONENT(changemat)
 public:
  ch::Material fmat;   // the object's own material
  ch::Material trans;  // shown while it blocks the view

  // Sets `m` on the renderer of this object (the one whose collider blocks the view).
  void apply(const ch::Material& m);
};
