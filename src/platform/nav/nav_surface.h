#pragma once
// Walkable ground for the navigation bake: a box (its top is walked on), a flat plane, or a
// triangle mesh, in the object's local space and following its world placement at bake time.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ch {

class NavSurface : public Component {
  CH_COMPONENT(NavSurface)
 public:
  enum class Shape { Box, Plane, Mesh };
  Shape shape = Shape::Plane;
  Vec3 center{0.f};            // local offset of the box or plane centre
  Vec3 size{10.f, 0.f, 10.f};  // box extents; a plane uses x and z
  std::vector<Vec3> vertices;  // mesh: local vertex positions
  std::vector<int> triangles;  // mesh: three vertex indices per triangle, counter-clockwise seen from above

  // World-space triangles (xyz per vertex, three vertices per triangle) appended to `out`.
  // Throws std::invalid_argument naming the object when the mesh data is inconsistent.
  void appendTriangles(std::vector<float>& out) const;

  void onActivation() override;
  void onDeactivation() override;
};

// "box", "plane" or "mesh"; throws std::invalid_argument listing the valid names.
NavSurface::Shape navSurfaceShapeFromName(const std::string& name);

}  // namespace ch
