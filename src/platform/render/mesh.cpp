/*
 * Builds unit-sized primitive shapes as plain triangle lists and maps shape names to their enum
 * values and back. Each builder works out corner points and hands them to quad and tri, which
 * append three positions per triangle, so corners are repeated and no index list is kept. The
 * order in which corners are passed decides which way a face looks. Round shapes take their
 * corners from ring, except the sphere, which subdivides an icosahedron.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace ch {

namespace {
constexpr float kPi = 3.14159265358979f;

// Point i of a circle round the y axis, starting at +x and turning towards +z. With i = segments
// it comes back to the first point, up to rounding, so builders can ask for i + 1 without
// wrapping.
Vec3 ring(int i, int segments, float radius, float y) {
  float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
  return Vec3(std::cos(a) * radius, y, std::sin(a) * radius);
}
}  // namespace

std::optional<MeshShape> meshShapeFromName(const std::string& name) {
  static const std::pair<const char*, MeshShape> table[] = {{"none", MeshShape::None},     {"box", MeshShape::Box},
                                                            {"sphere", MeshShape::Sphere}, {"cylinder", MeshShape::Cylinder},
                                                            {"cone", MeshShape::Cone},     {"capsule", MeshShape::Capsule},
                                                            {"plane", MeshShape::Plane}};
  for (auto& [n, s] : table)
    if (name == n) return s;
  return std::nullopt;
}

const char* meshShapeName(MeshShape s) {
  switch (s) {
    case MeshShape::None:
      return "none";
    case MeshShape::Box:
      return "box";
    case MeshShape::Sphere:
      return "sphere";
    case MeshShape::Cylinder:
      return "cylinder";
    case MeshShape::Cone:
      return "cone";
    case MeshShape::Capsule:
      return "capsule";
    case MeshShape::Plane:
      return "plane";
  }
  return "none";
}

Vec3 Mesh::boundsMin() const {
  Vec3 m(0.f);
  // The first position replaces the zero start, which would otherwise pull the bounds to the
  // origin; an empty mesh gives zero.
  for (size_t i = 0; i < positions.size(); ++i) m = i ? glm::min(m, positions[i]) : positions[i];
  return m;
}

Vec3 Mesh::boundsMax() const {
  Vec3 m(0.f);
  for (size_t i = 0; i < positions.size(); ++i) m = i ? glm::max(m, positions[i]) : positions[i];
  return m;
}

void Mesh::tri(const Vec3& a, const Vec3& b, const Vec3& c) {
  positions.push_back(a);
  positions.push_back(b);
  positions.push_back(c);
}

// Splits along the a-c diagonal. The corners must go round the outline in order; both halves then
// keep the quad's winding.
void Mesh::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  tri(a, b, c);
  tri(a, c, d);
}

Mesh Mesh::box() {
  Mesh m;
  const float h = 0.5f;
  // Corners 0 to 3 go round the -z face, and 4 to 7 are the same corners at +z. For the first
  // quad, p[3] - p[0] is (0, 1, 0) and p[2] - p[0] is (1, 1, 0); their cross product (0, 0, -1)
  // points outward.
  Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
  m.quad(p[0], p[3], p[2], p[1]);  // -z
  m.quad(p[4], p[5], p[6], p[7]);  // +z
  m.quad(p[0], p[4], p[7], p[3]);  // -x
  m.quad(p[1], p[2], p[6], p[5]);  // +x
  m.quad(p[3], p[7], p[6], p[2]);  // +y
  m.quad(p[0], p[1], p[5], p[4]);  // -y
  return m;
}

Mesh Mesh::plane(int cells, Vec2 hole) {
  Mesh m;
  cells = std::clamp(cells, 1, 64);
  // A rectangle of the unit plane in nx x nz cells.
  auto rect = [&m](float x0, float x1, float z0, float z1, int nx, int nz) {
    auto x = [&](int i) { return x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(nx); };
    auto z = [&](int i) { return z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(nz); };
    // Each square steps along z first and then x: the cross product of (0, 0, 1) and (1, 0, 1) is
    // (0, 1, 0), so it faces up.
    for (int i = 0; i < nx; ++i)
      for (int k = 0; k < nz; ++k)
        m.quad(Vec3(x(i), 0, z(k)), Vec3(x(i), 0, z(k + 1)), Vec3(x(i + 1), 0, z(k + 1)), Vec3(x(i + 1), 0, z(k)));
  };
  // Half extents of the hole: a fraction of 0.5 gives 0.25, leaving a strip from 0.25 to 0.5 on
  // each side. The 0.99 limit keeps the strips from vanishing.
  const float hx = std::clamp(hole.x, 0.f, 0.99f) * 0.5f, hz = std::clamp(hole.y, 0.f, 0.99f) * 0.5f;
  // A hole with no extent on either axis has no area, so the full plane is built.
  if (hx <= 0.f || hz <= 0.f) {
    rect(-0.5f, 0.5f, -0.5f, 0.5f, cells, cells);
    return m;
  }
  // A frame round the hole: a strip each side, cut in cells along its length.
  const int across = std::max(1, cells / 4);
  // The first two strips run the full width and own the corners; the other two fill only the span
  // between them, so nothing overlaps.
  rect(-0.5f, 0.5f, hz, 0.5f, cells, across);
  rect(-0.5f, 0.5f, -0.5f, -hz, cells, across);
  rect(hx, 0.5f, -hz, hz, across, cells);
  rect(-0.5f, -hx, -hz, hz, across, cells);
  return m;
}

Mesh Mesh::sphere(int detail) {
  detail = std::clamp(detail, 0, 3);
  // The golden ratio: the twelve corners below, made of 0, 1 and t with their signs, form a
  // regular icosahedron.
  const float t = (1.f + std::sqrt(5.f)) / 2.f;
  std::vector<Vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : v) p = glm::normalize(p) * 0.5f;
  std::vector<glm::ivec3> faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                   {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                                   {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (int level = 0; level < detail; ++level) {
    // Neighbouring triangles share an edge, so its midpoint is made once and looked up the second
    // time. Each level cuts every triangle in four: 20, 80, 320, then 1280 at detail 3.
    std::map<std::pair<int, int>, int> mids;
    auto mid = [&](int a, int b) {
      // Sorted, because the two triangles of an edge name its ends in opposite order.
      auto key = std::minmax(a, b);
      auto it = mids.find(key);
      if (it != mids.end()) return it->second;
      // Pushed out to radius 0.5; the plain midpoint would lie inside the sphere.
      v.push_back(glm::normalize(v[a] + v[b]) * 0.5f);
      int idx = static_cast<int>(v.size()) - 1;
      mids[key] = idx;
      return idx;
    };
    std::vector<glm::ivec3> next;
    for (auto& f : faces) {
      int ab = mid(f.x, f.y), bc = mid(f.y, f.z), ca = mid(f.z, f.x);
      // Three corner triangles and the middle one, all wound like their parent.
      next.push_back({f.x, ab, ca});
      next.push_back({f.y, bc, ab});
      next.push_back({f.z, ca, bc});
      next.push_back({ab, bc, ca});
    }
    faces = std::move(next);
  }
  Mesh m;
  for (auto& f : faces) m.tri(v[f.x], v[f.y], v[f.z]);
  return m;
}

Mesh Mesh::cylinder(int segments) {
  segments = std::max(segments, 3);
  Mesh m;
  const Vec3 top(0, 0.5f, 0), bottom(0, -0.5f, 0);
  for (int i = 0; i < segments; ++i) {
    Vec3 b0 = ring(i, segments, 0.5f, -0.5f), b1 = ring(i + 1, segments, 0.5f, -0.5f);
    Vec3 t0 = ring(i, segments, 0.5f, 0.5f), t1 = ring(i + 1, segments, 0.5f, 0.5f);
    // The wall goes up before it goes round, which faces it outward. The two caps take the ring in
    // opposite orders, so one faces up and the other down.
    m.quad(b0, t0, t1, b1);
    m.tri(top, t1, t0);
    m.tri(bottom, b0, b1);
  }
  return m;
}

Mesh Mesh::cone(int segments) {
  segments = std::max(segments, 3);
  Mesh m;
  const Vec3 tip(0, 0.5f, 0), bottom(0, -0.5f, 0);
  for (int i = 0; i < segments; ++i) {
    Vec3 b0 = ring(i, segments, 0.5f, -0.5f), b1 = ring(i + 1, segments, 0.5f, -0.5f);
    m.tri(tip, b1, b0);
    m.tri(bottom, b0, b1);
  }
  return m;
}

Mesh Mesh::capsule(float height, int segments) {
  segments = std::max(segments, 3);
  // The caps alone are 1 high, so a smaller height would make the straight part negative.
  height = std::max(height, 1.f);
  const float r = 0.5f, half = (height - 1.f) * 0.5f;
  const int rings = std::max(2, segments / 4);  // latitude bands per cap
  Mesh m;
  // Rows from the bottom pole to the top pole; the cylinder part is the band between the caps.
  std::vector<std::pair<float, float>> rows;  // (radius, y)
  // The lower cap, from pole to equator, moved down by half. With height 2 and two rings the rows
  // are (0, -1), (0.354, -0.854) and (0.5, -0.5).
  for (int k = 0; k <= rings; ++k) {
    float a = -kPi / 2.f + (kPi / 2.f) * static_cast<float>(k) / static_cast<float>(rings);
    rows.push_back({r * std::cos(a), r * std::sin(a) - half});
  }
  for (int k = 0; k <= rings; ++k) {
    float a = (kPi / 2.f) * static_cast<float>(k) / static_cast<float>(rings);
    rows.push_back({r * std::cos(a), r * std::sin(a) + half});
  }
  for (size_t k = 0; k + 1 < rows.size(); ++k) {
    auto [r0, y0] = rows[k];
    auto [r1, y1] = rows[k + 1];
    // At height 1 the two equator rows coincide, and the band between them would have no area.
    if (std::abs(y1 - y0) < 1e-6f && std::abs(r1 - r0) < 1e-6f) continue;
    for (int i = 0; i < segments; ++i) {
      Vec3 a0 = ring(i, segments, r0, y0), a1 = ring(i + 1, segments, r0, y0);
      Vec3 b0 = ring(i, segments, r1, y1), b1 = ring(i + 1, segments, r1, y1);
      // A row at a pole is a single point, where a quad would include an empty triangle. The
      // tolerance is needed because cos of a rounded quarter turn is not exactly 0.
      if (r0 < 1e-6f) m.tri(a0, b0, b1);
      else if (r1 < 1e-6f) m.tri(a0, b0, a1);
      else m.quad(a0, b0, b1, a1);
    }
  }
  return m;
}

}  // namespace ch
