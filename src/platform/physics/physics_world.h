#pragma once
// The physics world of a scene (scene.system<PhysicsWorld>()), on Bullet.  Each physics step
// of the scene loop: pushes moved objects and changed colliders into the simulation, steps it
// once by the fixed step (no sub-steps), writes dynamic bodies back to their objects, pushes
// character bodies out of solid colliders, then reports contacts and trigger overlaps.
//
// Reports, once per step per pair of colliders, in the order of their component ids:
//   solid with solid (at least one on a body): contactBegin / duringContact / contactEnd;
//   a trigger with any collider:               triggerEnter / triggerInside / triggerLeave.
// The first step of an overlap sends only the begin (enter) report.  Both objects'
// components are told, each with the other collider.  A collider that is disabled or whose
// object is deactivated drops its pairs without an end report.  Before each call the
// receiving component must be enabled on an active object and the pair still alive.
//
// Pairs the game never needs are filtered out before Bullet looks at them: colliders whose
// layers do not collide, two solids without a body, and a trigger and a collider of which
// neither has a body or has ever moved.  A kinematic body without
// colliders (a pickup in flight) is kept out of Bullet altogether.  Taking an object out
// of Bullet touches only its own pairs (the pair cache keeps each object's pairs indexed).
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace ch {

class Collider;
class Body;
class PlainBulletWorld;
class SceneObject;

struct RaycastHit {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  Vec3 point{0.f};
  Vec3 normal{0.f};
  float distance = 0.f;
};

class PhysicsWorld : public EngineSystem {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr uint32_t kAllLayers = 0xffffffffu;
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
  // Casts are cut at this length when asked for an unlimited one.
  static constexpr float kMaxCastDistance = 100000.f;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  int order() const override { return -100; }  // before other systems read placements
  FramePart framePart() const override { return FramePart::Physics; }
  void physicsStep(float dt) override;

  Vec3 gravity() const;
  void setGravity(const Vec3& g);

  // The layer-collision matrix (all layers collide by default); symmetric.
  void setLayerCollision(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;

  // The first collider along the ray within maxDistance (kUnlimited allowed) whose object's
  // layer is in layerMask; trigger volumes only when hitTriggers.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kUnlimited,
                                    uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  // Every collider along the ray within maxDistance, nearest first (a compound collider's
  // parts each count).
  std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kUnlimited,
                                     uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  // The first collider a sphere of `radius` touches when swept along the ray.
  std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance = kUnlimited,
                                       uint32_t layerMask = kAllLayers, bool hitTriggers = false);

  // Colliders in the simulation, in component-id order.
  std::vector<Collider*> colliders() const;
  // Solid colliders marked staticObstacle, and walkable ground colliders, for the nav bake;
  // each gives its geometry through Collider::worldTriangles().
  std::vector<Collider*> staticObstacles() const;
  std::vector<Collider*> groundColliders() const;

  // Physics steps run so far.
  uint64_t stepCount() const { return steps_; }
  // Pairs currently touching or overlapping.
  size_t pairCount() const;
  // Where solid colliders touch now: point and normal of each contact point (debug drawing).
  std::vector<std::pair<Vec3, Vec3>> contactPoints() const;

  // Pushes scene changes into the simulation now (steps and casts do this themselves).
  void synchronize();
  // For measurements: a plain Bullet world made now from the same shapes, bodies and
  // volumes (see plain_bullet_world.h); it shares the shapes, so this world must outlive it.
  std::unique_ptr<PlainBulletWorld> plainCopy();

  // ---- used by colliders and bodies ----
  void colliderActivated(Collider& c);
  void colliderDeactivated(Collider& c);
  void colliderDestroyed(Collider& c);
  void colliderChanged(Collider& c);
  void bodyActivated(Body& b);
  void bodyDeactivated(Body& b);
  void bodyDestroyed(Body& b);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  uint64_t steps_ = 0;
};

}  // namespace ch
