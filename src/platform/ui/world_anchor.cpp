/*
 * Projects a target's world point to a screen pixel and moves the element there, adding a
 * separation offset that is eased from frame to frame.
 */
#include "platform/ui/world_anchor.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace ch {

CH_REGISTER_COMPONENT(WorldAnchor) {
  t.field("target", &WorldAnchor::target);
  t.field("offset", &WorldAnchor::offset, worldPlace());
  t.field("screenOffset", &WorldAnchor::screenOffset, worldPlace());
  t.field("keepApart", &WorldAnchor::keepApart);
}

bool WorldAnchor::place() {
  // Cleared first so that each early return leaves the element hidden; pixel_ and depth_ then keep
  // their last values.
  onScreen_ = false;
  Camera* cam = scene().mainCamera();
  if (!target || !cam) return false;
  const Scene& s = scene();
  Vec3 p = cam->worldToScreenPoint(target->position() + offset, s.screenWidth, s.screenHeight);
  if (p.z <= 1e-6f) return false;  // behind (or at) the camera
  pixel_ = Vec2(p.x, p.y);
  if (auto* rt = object().getComponent<RectTransform>()) rt->setScreenPosition(pixel_ + screenOffset + spread_);
  depth_ = p.z;
  onScreen_ = true;
  return true;
}

// At 60 frames a second the factor is about 0.33; from a dt of 0.05 up it is 1, which lands on the
// goal at once.
void WorldAnchor::spreadTowards(const Vec2& goal, float dt) {
  // Most of the way in a tenth of a second, never past the target.
  spread_ += (goal - spread_) * std::clamp(dt * 20.f, 0.f, 1.f);
  // Snaps within half a pixel, since easing by a fraction would otherwise only creep closer.
  if (glm::length(spread_ - goal) < 0.5f) spread_ = goal;
  if (auto* rt = object().getComponent<RectTransform>()) rt->setScreenPosition(pixel_ + screenOffset + spread_);
}

void WorldAnchor::onActivation() { scene().system<UiSystem>().addAnchor(*this); }
void WorldAnchor::onDeactivation() {
  if (auto* ui = scene().findSystem<UiSystem>()) ui->removeAnchor(*this);
}

}  // namespace ch
