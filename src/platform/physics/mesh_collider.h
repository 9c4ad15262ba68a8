#pragma once
// A static triangle-mesh collider (terrain, building shells).  It may sit on a kinematic body
// but not on a dynamic one.  `ground` marks it as walkable for the navigation bake.
#include <vector>

#include "platform/physics/collider.h"

namespace ch {

class MeshCollider : public Collider {
  CH_COMPONENT(MeshCollider)
 public:
  std::vector<Vec3> vertices;  // local units
  std::vector<int> indices;    // three per triangle, into `vertices`
  bool ground = false;
  // Replaces the mesh; the world rebuilds it on the next step.  Validated like scene values.
  void setMesh(std::vector<Vec3> v, std::vector<int> i);
  ColliderShape shape() const override;
  bool isGround() const override { return ground; }

 private:
  uint64_t version_ = 0;
};

}  // namespace ch
