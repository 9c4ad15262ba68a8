#pragma once
// Keeps an interface element (a name label, a health bar) over a scene object: every frame
// the interface system places the element's pivot at the target's point (plus a world offset,
// then a pixel offset) as the main camera sees it.  Behind the camera, or with no target or
// camera, the element and its children are hidden and take no hits.  Anchored elements draw
// under every element placed on the screen, the nearer anchored point on top.
//
// With keepApart the interface system keeps the element and its children clear of the other
// keepApart elements (the nearer one keeps its place, the farther moves up or down out of its
// way) and, while its point is on screen, whole on screen: price cards of pads that stand close
// together on a small or upright screen stay readable.  It eases to its new place.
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
  bool keepApart = false;

  bool onScreen() const { return onScreen_; }
  // How far in front of the camera the anchored point was when last placed.
  float depth() const { return depth_; }
  // Places the element now; false when it is hidden.
  bool place();
  // Where the element would be without keepApart's move: the anchored point on screen.
  Vec2 anchoredPixel() const { return pixel_; }
  // keepApart's move in pixels, as eased so far.
  Vec2 spread() const { return spread_; }
  // Eases the move towards `goal` over `dt` seconds and places the element again.
  void spreadTowards(const Vec2& goal, float dt);

  void onActivation() override;
  void onDeactivation() override;

 private:
  bool onScreen_ = false;
  float depth_ = 0.f;
  Vec2 pixel_{0.f};
  Vec2 spread_{0.f};
};

}  // namespace ch
