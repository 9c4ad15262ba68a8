#pragma once
// Keeps an interface element (a name label, a health bar) over a scene object: every frame
// the interface system places the element's pivot at the target's point (plus a world offset,
// then a pixel offset) as the main camera sees it.  Behind the camera, or with no target or
// camera, the element and its children are hidden and take no hits.  Anchored elements draw
// under every element placed on the screen, the nearer anchored point on top.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ch {

class SceneObject;

class WorldAnchor : public Component {
  CH_COMPONENT(WorldAnchor)
 public:
  SceneObject* target = nullptr;
  Vec3 offset{0.f, 0.f, 0.f};
  Vec2 screenOffset{0.f, 0.f};  // pixels, y down

  bool onScreen() const { return onScreen_; }
  // How far in front of the camera the anchored point was when last placed.
  float depth() const { return depth_; }
  // Places the element now; false when it is hidden.
  bool place();

  void onActivation() override;
  void onDeactivation() override;

 private:
  bool onScreen_ = false;
  float depth_ = 0.f;
};

}  // namespace ch
