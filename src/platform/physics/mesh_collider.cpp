/*
 * Owns a triangle mesh and lends it to the physics world by pointer, with a version number that
 * tells one content from the next.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/core/fields.h"

namespace ch {

CH_REGISTER_COMPONENT(MeshCollider) {
  describeColliderFields(t);
  t.field("vertices", &MeshCollider::vertices, worldPlace(), itemsBetween(0, 1000000));
  t.field("indices", &MeshCollider::indices, itemsInGroupsOf(3), atLeast(0));
  t.field("ground", &MeshCollider::ground);
}

void MeshCollider::setMesh(std::vector<Vec3> v, std::vector<int> i) {
  std::vector<Vec3> oldV = std::move(vertices);
  std::vector<int> oldI = std::move(indices);
  // Put in place before the check, because validate() reads the mesh through shape(), which points
  // at these members.
  vertices = std::move(v);
  indices = std::move(i);
  try {
    validate();
  } catch (...) {
    vertices = std::move(oldV);  // a bad mesh leaves the collider as it was
    indices = std::move(oldI);
    throw;
  }
  // The shape comparison sees only the vectors' addresses, which stay the same, so without a new
  // version the world would keep the old mesh.
  ++version_;
  shapeChanged();
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.center = center;
  s.vertices = &vertices;
  s.indices = &indices;
  s.meshVersion = version_;
  return s;
}

}  // namespace ch
