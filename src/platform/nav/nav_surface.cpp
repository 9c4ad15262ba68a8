/*
 * Turns a plane, box or indexed mesh into world triangles for the navigation bake.
 * Navigation::bake calls appendTriangles on each enabled surface of an active object, gathering
 * them all in one list. Switching a surface on or off only marks the mesh stale; the bake itself
 * runs later, from the frame step, if the settings allow it.
 */
#include "platform/nav/nav_surface.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation.h"

namespace ch {

NavSurface::Shape navSurfaceShapeFromName(const std::string& name) {
  if (name == "box") return NavSurface::Shape::Box;
  if (name == "plane") return NavSurface::Shape::Plane;
  if (name == "mesh") return NavSurface::Shape::Mesh;
  throw std::invalid_argument("unknown surface shape '" + name + "' (expected box, plane or mesh)");
}

CH_REGISTER_COMPONENT(NavSurface) {
  t.custom("shape", "text", [](NavSurface& s, const nlohmann::json& j, FieldContext&) {
    if (!j.is_string()) throw FieldError("expected a text, got " + describeJson(j));
    try {
      s.shape = navSurfaceShapeFromName(j.get<std::string>());
    } catch (const std::invalid_argument& e) {
      // Rethrown as a FieldError, so a misspelt shape is reported like the non-text value above.
      throw FieldError(e.what());
    }
  });
  t.field("center", &NavSurface::center, worldPlace());
  t.field("size", &NavSurface::size, atLeast(0), worldSize());
  t.field("vertices", &NavSurface::vertices, worldPlace(), itemsBetween(0, 1000000));
  t.field("triangles", &NavSurface::triangles, itemsInGroupsOf(3), atLeast(0));
}

// Appends without clearing, since the bake passes the same vector to one surface after another. A
// throw can leave part of a mesh in it, but it reaches bake() before the old mesh is freed.
void NavSurface::appendTriangles(std::vector<float>& out) const {
  const Mat4 m = object().worldMatrix();
  auto put = [&](const Vec3& local) {
    Vec4 w = m * Vec4(local, 1.f);
    out.push_back(w.x);
    out.push_back(w.y);
    out.push_back(w.z);
  };
  // Counter-clockwise seen from above, so Recast sees the faces' normals pointing up.
  auto quad = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    put(a), put(b), put(c);
    put(a), put(c), put(d);
  };
  const Vec3 h = size * 0.5f;
  switch (shape) {
    case Shape::Plane: {
      const Vec3 c = center;
      // With half extents of 1, the first edges are (0, 0, 2) and (2, 0, 2), whose cross product
      // (0, 4, 0) points up. Swapping two corners would turn the plane face down.
      quad(c + Vec3(-h.x, 0, -h.z), c + Vec3(-h.x, 0, h.z), c + Vec3(h.x, 0, h.z), c + Vec3(h.x, 0, -h.z));
      break;
    }
    case Shape::Box: {
      // Every face, so tilted or stacked boxes rasterise as solids; Recast keeps only the
      // walkable tops.
      Vec3 p[8];
      // Bit 0 of the index picks +x, bit 1 +y and bit 2 +z, so p[6] is the -x, +y, +z corner and
      // the top face is 2, 6, 7, 3.
      for (int i = 0; i < 8; ++i) p[i] = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
      quad(p[2], p[6], p[7], p[3]);  // top
      quad(p[0], p[1], p[5], p[4]);  // bottom
      quad(p[0], p[2], p[3], p[1]);  // -z
      quad(p[4], p[5], p[7], p[6]);  // +z
      quad(p[0], p[4], p[6], p[2]);  // -x
      quad(p[1], p[3], p[7], p[5]);  // +x
      break;
    }
    case Shape::Mesh: {
      const std::string where = "NavSurface on '" + object().path() + "'";
      // The field rules do not cover lists filled in code, so the count and each index are checked
      // again here.
      if (triangles.size() % 3 != 0)
        throw std::invalid_argument(where + ": triangles holds " + std::to_string(triangles.size()) +
                                    " indices, not a multiple of 3");
      for (size_t i = 0; i < triangles.size(); ++i) {
        int v = triangles[i];
        if (v < 0 || static_cast<size_t>(v) >= vertices.size())
          throw std::invalid_argument(where + ": triangles item " + std::to_string(i) + " is " + std::to_string(v) +
                                      ", outside the " + std::to_string(vertices.size()) + " vertices");
        // Shared vertices are written out once per use: indices 0, 1, 2, 0, 2, 3 over four
        // vertices add 18 floats.
        put(vertices[static_cast<size_t>(v)]);
      }
      break;
    }
  }
}

void NavSurface::onActivation() { scene().system<Navigation>().markStale(); }
void NavSurface::onDeactivation() {
  // Does nothing when the scene has no Navigation, whereas activation above uses the system
  // without a null check.
  if (auto* nav = scene().findSystem<Navigation>()) nav->markStale();
}

}  // namespace ch
