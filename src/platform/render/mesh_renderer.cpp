/*
 * Checks and stores the fields of a mesh component, and answers what is needed to draw it: a key
 * for its unit mesh, the mesh itself, a matrix placing it and the material to use. meshKey,
 * buildMesh and meshMatrix must agree. Whatever changes the vertices belongs in the key, while
 * sizes that the matrix can apply stay out, so objects of different size can share a mesh.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/fields.h"

namespace ch {

CH_REGISTER_COMPONENT(MeshRenderer) {
  t.custom("mesh", "mesh shape", [](MeshRenderer& r, const nlohmann::json& j, FieldContext&) {
    if (!j.is_string()) throw FieldError("expected a mesh shape name, got " + describeJson(j));
    auto s = meshShapeFromName(j.get<std::string>());
    if (!s)
      throw FieldError("unknown mesh shape \"" + j.get<std::string>() +
                       "\" (known: box, sphere, cylinder, cone, capsule, plane, none)");
    r.shape = *s;
  });
  t.custom("size", "vector3", [](MeshRenderer& r, const nlohmann::json& j, FieldContext&) {
    Vec3 v;
    readFloats(j, &v.x, 3, 3, "[x, y, z]");
    // Negated so that NaN is refused as well; zero is allowed.
    if (!(v.x >= 0.f && v.y >= 0.f && v.z >= 0.f)) throw FieldError("mesh size must not be negative, got " + describeJson(j));
    r.size = v;
  });
  t.field("center", &MeshRenderer::center, worldPlace());
  t.field("meshRotation", &MeshRenderer::meshRotation);
  t.custom("segments", "integer", [](MeshRenderer& r, const nlohmann::json& j, FieldContext&) {
    // The type test comes first, so get<int> runs only on integers.
    if (!j.is_number_integer() || j.get<int>() < 3 || j.get<int>() > 64)
      throw FieldError("segments: expected an integer from 3 to 64, got " + describeJson(j));
    r.segments = j.get<int>();
  });
  t.custom("detail", "integer", [](MeshRenderer& r, const nlohmann::json& j, FieldContext&) {
    if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 3)
      throw FieldError("detail: expected an integer from 0 to 3, got " + describeJson(j));
    r.detail = j.get<int>();
  });
  t.custom("hole", "vector2", [](MeshRenderer& r, const nlohmann::json& j, FieldContext&) {
    Vec2 v;
    readFloats(j, &v.x, 2, 2, "[x, z]");
    // The upper limit matches the clamp in Mesh::plane, so an accepted hole is built as written.
    if (!(v.x >= 0.f && v.x <= 0.99f && v.y >= 0.f && v.y <= 0.99f))
      throw FieldError("hole: expected fractions of the plane's size from 0 to 0.99, got " + describeJson(j));
    r.hole = v;
  });
  t.field("material", &MeshRenderer::material);
  t.field("seeThroughOpacity", &MeshRenderer::seeThroughOpacity, between(0, 1));
  t.field("castShadows", &MeshRenderer::castShadows);
  t.field("receiveShadows", &MeshRenderer::receiveShadows);
}

Material MeshRenderer::drawnMaterial() const {
  Material m = material;
  // Taking the smaller value means fading never makes a mesh more solid: with a limit of 0.35,
  // opacity 1 becomes 0.35 but 0.2 stays 0.2.
  if (seeThrough_) m.opacity = std::min(m.opacity, seeThroughOpacity);
  return m;
}

namespace {
// A capsule's unit mesh is built for its height-to-diameter ratio, to a hundredth.
float capsuleRatio(const Vec3& size) {
  // Keeps a zero width from dividing by zero.
  float d = std::max(size.x, 1e-4f);
  // Size (0.3, 1, 0.3) gives 3.33. A height below the diameter gives 1, a sphere, as in
  // Mesh::capsule.
  return std::max(1.f, std::round(size.y / d * 100.f) / 100.f);
}
}  // namespace

Mat4 MeshRenderer::meshMatrix() const {
  Vec3 s = size;
  // The plane is flat at y = 0, so its y size has no visible effect, but a 0 there would leave the
  // matrix without an inverse.
  if (shape == MeshShape::Plane) s.y = 1.f;
  // With size (0.5, 1.2, 0.5) the unit mesh is 2.4 high, and scaling y by 0.5 gives 1.2.
  if (shape == MeshShape::Capsule) s.y = size.x;  // the height is in the mesh
  // Applied to a vertex from right to left: scale, then rotation, then center, so the size follows
  // the mesh's own axes.
  Mat4 m = glm::translate(Mat4(1.f), center) * glm::mat4_cast(meshRotation);
  return glm::scale(m, s);
}

std::string MeshRenderer::meshKey() const {
  char buf[64];
  switch (shape) {
    case MeshShape::Sphere:
      std::snprintf(buf, sizeof buf, "sphere/%d", detail);
      break;
    case MeshShape::Cylinder:
      std::snprintf(buf, sizeof buf, "cylinder/%d", segments);
      break;
    case MeshShape::Cone:
      std::snprintf(buf, sizeof buf, "cone/%d", segments);
      break;
    case MeshShape::Capsule:
      // Uses the same rounded ratio as buildMesh, so capsules with equal keys get identical
      // meshes.
      std::snprintf(buf, sizeof buf, "capsule/%.2f/%d", static_cast<double>(capsuleRatio(size)), segments);
      break;
    case MeshShape::Plane:
      if (hole == Vec2(0.f)) std::snprintf(buf, sizeof buf, "plane");
      else std::snprintf(buf, sizeof buf, "plane/%.4f/%.4f", static_cast<double>(hole.x), static_cast<double>(hole.y));
      break;
    // Box and None have no parameters that change their vertices, so the name is enough.
    default:
      std::snprintf(buf, sizeof buf, "%s", meshShapeName(shape));
      break;
  }
  return buf;
}

Mesh MeshRenderer::buildMesh() const {
  switch (shape) {
    case MeshShape::None:
      return Mesh{};
    case MeshShape::Box:
      return Mesh::box();
    case MeshShape::Plane:
      // The cell count is fixed, which is why meshKey leaves it out; if it came to vary, the key
      // would have to include it.
      return Mesh::plane(16, hole);
    case MeshShape::Sphere:
      return Mesh::sphere(detail);
    case MeshShape::Cylinder:
      return Mesh::cylinder(segments);
    case MeshShape::Cone:
      return Mesh::cone(segments);
    case MeshShape::Capsule:
      return Mesh::capsule(capsuleRatio(size), segments);
  }
  return Mesh{};
}

}  // namespace ch
