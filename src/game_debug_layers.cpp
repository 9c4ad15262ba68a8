/*
 * Draws the outlines of two kinds of game object over the scene as coloured debug lines. Each
 * layer function chooses its objects and passes them to collidersOf, which asks every live
 * collider for its world-space triangles. The zone layer also needs the zoneupg on the main
 * camera's object for its ring, and leaves the ring out when the camera, component or zone is
 * absent.
 */
#include "game_debug_layers.h"

#include "building/zoneupg.h"
#include "hero/reach.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"

namespace {

void collidersOf(ch::SceneObject& o, ch::DebugLines& out, uint32_t color) {
  std::vector<ch::Vec3> tris;
  for (const auto& c : o.components())
    if (auto* col = dynamic_cast<ch::Collider*>(c.get()); col && col->isActiveAndEnabled()) {
      // One buffer serves all the colliders; without emptying it, earlier triangles would be drawn
      // again.
      tris.clear();
      col->worldTriangles(tris);
      out.triangles(tris, color);
    }
}

void heroReach(ch::Scene& scene, ch::DebugLines& out) {
  scene.forEachObject([&](ch::SceneObject& o) {
    if (o.activeInHierarchy() && o.getComponent<reach>()) collidersOf(o, out, ch::DebugLines::rgba(255, 80, 80, 230));
  });
}

void zoneVolume(ch::Scene& scene, ch::DebugLines& out) {
  for (ch::SceneObject* z : scene.findWithTag("zone")) collidersOf(*z, out, ch::DebugLines::rgba(120, 255, 200, 230));
  // The ring the zone controller grows: a unit-radius disc scaled to the level's size.
  ch::Camera* cam = scene.mainCamera();
  auto* zones = cam ? cam->object().getComponent<zoneupg>() : nullptr;
  if (zones && zones->zone) {
    const ch::Vec3 at = zones->zone->position() + ch::Vec3(0.f, 0.1f, 0.f);
    out.circle(at, zones->zone->lossyScale().x, ch::DebugLines::rgba(120, 255, 200, 255), 64);
  }
}

}  // namespace

std::vector<ch::DebugLayer> gameDebugLayers() { return {{"hero's reach", false, heroReach}, {"zone volume", false, zoneVolume}}; }
