#pragma once
// The shared part of every collider: trigger flag, static-obstacle flag, centre offset, and
// the shape description the physics world builds its collision shape from.  A collider
// follows its scene object's world placement (parents and scale included); it takes part in
// the simulation while it is enabled on an active object, and keeps its built shape while
// it is not.  The object's layer() selects the row of the world's layer-collision matrix.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ch {

class Body;
class PhysicsWorld;
struct ColliderEntry;

// What a collision shape is made of, in the collider's own (unscaled, object-local) units.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh, Ground };
  Kind kind = Kind::Box;
  Vec3 center{0.f};                             // offset from the object's origin
  Vec3 size{1.f};                               // box: full size; ground: x and z extent, y thickness
  float radius = 0.5f;                          // sphere, capsule
  float height = 2.f;                           // capsule: end to end, caps included
  int axis = 1;                                 // capsule: 0 x, 1 y, 2 z
  const std::vector<Vec3>* vertices = nullptr;  // mesh
  const std::vector<int>* indices = nullptr;    // mesh: three per triangle
  uint64_t meshVersion = 0;                     // mesh: bumped when its data changes
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;       // a trigger volume: reports overlaps, no contact response
  bool staticObstacle = false;  // baked into the navigation mesh as an obstacle
  // Gives way: a solid for contacts, casts and particles, but it pushes nothing and no
  // character body is pushed out of it (the hero walks through his own soldiers).  For a
  // collider without a Body of its own; a body's parts always respond.
  bool yielding = false;
  Vec3 center{0.f};  // shape offset from the object's origin, in local units

  // The shape in local units; the world rebuilds when this or the world scale changes.
  virtual ColliderShape shape() const = 0;
  // Walkable ground for the navigation bake (ground colliders, meshes marked as ground).
  virtual bool isGround() const { return false; }
  // Throws std::invalid_argument naming the collider's object when its values make no shape.
  void validate() const;

  // The shape as world-space triangles (three points each), appended to `out`; rounded
  // shapes are approximated by a coarse polyhedron.  For the navigation bake and debugging.
  void worldTriangles(std::vector<Vec3>& out) const;
  // The body that moves this collider (a Body on the same object), when it has one.
  Body* attachedBody() const;
  // True while it takes part in the simulation (enabled on an active object).
  bool inSimulation() const { return entry_ != nullptr && isActiveAndEnabled(); }

  void onActivation() override;
  void onDeactivation() override;

 protected:
  // Its shape values changed through a setter: casts see the new shape at once.  (A value
  // written straight into a field reaches casts with the next move or step.)
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  ColliderEntry* entry_ = nullptr;  // owned by the world; kept while inactive
};

struct Between;
Between worldPlace();  // platform/core/fields.h, which the registering source includes

// Registers the base fields (isTrigger, staticObstacle, yielding, center) on a concrete collider type.
template <class Builder>
void describeColliderFields(Builder& t) {
  t.field("isTrigger", &Collider::isTrigger);
  t.field("staticObstacle", &Collider::staticObstacle);
  t.field("yielding", &Collider::yielding);
  t.field("center", &Collider::center, worldPlace());
}

}  // namespace ch
