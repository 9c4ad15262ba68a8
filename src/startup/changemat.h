#pragma once
// Marks an object that may stand between the camera and the hero: while it blocks the view
// the camera rig shows it see-through, and its own look again once the view is clear.
//
// What fades: the renderers of `model` and everything under it (by default the object's
// child "Model", where model prefabs keep their parts, else the whole object).  A renderer
// on the object itself swaps between the `fmat` / `trans` pair when `trans` is see-through;
// every other part keeps its material and fades (MeshRenderer::setTransparent), so a tree's
// trunk and leaves keep their colours.
//
// What the rig's ray meets: the object's own solid colliders, and a sight volume made on
// start, a trigger box around every part the object draws on `sightLayer`, a layer that
// meets nothing (so a crown or a roof without a collider of its own still counts as in the
// way, and nothing else notices the box).
#include "platform/core/component.h"
#include "platform/render/material.h"

namespace ch {
class SceneObject;
}

class changemat : public ch::Component {
  CH_COMPONENT(changemat)
 public:
  static constexpr int sightLayer = 15;
  static constexpr const char* sightName = "Sight";

  ch::Material fmat;   // the object's own material
  ch::Material trans;  // shown while it blocks the view
  ch::SceneObject* model = nullptr;

  // Shows the object see-through (on) or in its own look (off).
  void setSeeThrough(bool on);
  bool seeThrough() const { return seeThrough_; }
  // The changemat an object's collider belongs to: its own, or its nearest parent's.
  static changemat* of(ch::SceneObject& hit);
  // The sight volume made on start (nullptr before, or when the object draws nothing).
  ch::SceneObject* sight() const { return sight_; }

  void start() override;
  void onDeactivation() override;

 private:
  ch::SceneObject& parts() const;
  void makeSight();
  bool seeThrough_ = false;
  ch::SceneObject* sight_ = nullptr;
};
