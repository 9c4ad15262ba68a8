// Every component type of the engine layer, one line each.  A type that is not here cannot
// be named in a scene file ("unknown component type"); tests/platform/core/registry_test.cpp
// names any component source that is missing from this list.
#include "platform/platform_components.h"

#include "platform/anim/animator.h"
#include "platform/core/camera.h"
#include "platform/core/component_registry.h"
#include "platform/fx/particle_effect.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_settings.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/body.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/ground_collider.h"
#include "platform/physics/layer_collisions.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/pose_driver.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/object_switch.h"
#include "platform/ui/overlay_label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/world_anchor.h"

namespace ch {

void registerPlatformComponents(ComponentRegistry& r) {
  // core
  r.add<Camera>();
  // physics
  r.add<Body>();
  r.add<BoxCollider>();
  r.add<CapsuleCollider>();
  r.add<GroundCollider>();
  r.add<LayerCollisions>();
  r.add<MeshCollider>();
  r.add<SphereCollider>();
  // navigation
  r.add<NavAgent>();
  r.add<NavObstacle>();
  r.add<NavSettings>();
  r.add<NavSurface>();
  // animation, particles, drawing
  r.add<Animator>();
  r.add<ParticleEffect>();
  r.add<Lighting>();
  r.add<MeshRenderer>();
  r.add<PoseDriver>();
  // interface
  r.add<Button>();
  r.add<Canvas>();
  r.add<Image>();
  r.add<ObjectSwitch>();
  r.add<OverlayLabel>();
  r.add<RectTransform>();
  r.add<Slider>();
  r.add<TextLabel>();
  r.add<WorldAnchor>();
}

}  // namespace ch
