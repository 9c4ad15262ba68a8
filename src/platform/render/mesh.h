#pragma once
// Low-poly primitive meshes built in code: models are made of these, no art files.
// Every mesh is a plain triangle list; each triangle (a, b, c) winds so that
// cross(b - a, c - a) points out of the solid.  Flat shading needs no normals: the
// renderer takes each face's normal from its plane.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace ch {

enum class MeshShape { None, Box, Sphere, Cylinder, Cone, Capsule, Plane };

// "box", "sphere", "cylinder", "cone", "capsule", "plane", "none"; nullopt for anything else.
std::optional<MeshShape> meshShapeFromName(const std::string& name);
const char* meshShapeName(MeshShape s);

class Mesh {
 public:
  std::vector<Vec3> positions;  // three per triangle

  size_t triangleCount() const { return positions.size() / 3; }
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;

  // All unit sized, centred on the origin unless noted.
  static Mesh box();  // 1 x 1 x 1
  // 1 x 1 in x/z at y = 0, facing up, in `cells` x `cells` squares (1..64): what the renderer
  // works out per vertex (the haze) then follows a plane of any size.  With a `hole` (fractions
  // of the extents, below 1) the middle is left out: a frame of four strips.
  static Mesh plane(int cells = 16, Vec2 hole = Vec2(0.f));
  static Mesh sphere(int detail);      // diameter 1; an icosahedron subdivided `detail` times (0..3)
  static Mesh cylinder(int segments);  // diameter 1, height 1
  static Mesh cone(int segments);      // base diameter 1 at y = -0.5, tip at y = 0.5
  // Diameter 1, total height `height` (at least 1): a cylinder with half-sphere caps.
  static Mesh capsule(float height, int segments);

 private:
  void tri(const Vec3& a, const Vec3& b, const Vec3& c);
  void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
};

}  // namespace ch
