/*
 * Checks collider values, turns shapes into world-space triangles and tells the physics world when
 * a collider comes, goes or changes. Checking and triangulating both start from the ColliderShape
 * that the concrete type's shape() returns, so a new kind needs a case in each as well as in the
 * world's buildShape. Activation validates before it registers, so a collider whose values make no
 * shape is never announced to the world.
 */
#include "platform/physics/collider.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"

namespace ch {

namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string show(const Vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Appends the 12 triangles of an axis-aligned box around `c` with half sizes `h`.
void boxTriangles(const Vec3& c, const Vec3& h, std::vector<Vec3>& out) {
  // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is (+x, -y, +z).
  auto corner = [&](int i) { return c + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z); };
  // Each face lists its corners in order around the edge, counter-clockwise seen from outside, so
  // the two triangles cut along the first-to-third diagonal both face outwards.
  static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    out.push_back(corner(f[0]));
    out.push_back(corner(f[1]));
    out.push_back(corner(f[2]));
    out.push_back(corner(f[0]));
    out.push_back(corner(f[2]));
    out.push_back(corner(f[3]));
  }
}

// A coarse capsule (a sphere when halfLength is 0) along local axis `axis`.
void capsuleTriangles(const Vec3& c, float r, float halfLength, int axis, std::vector<Vec3>& out) {
  constexpr int kSegments = 8, kRings = 4;  // rings per hemisphere
  auto point = [&](int ring, int seg) {
    // ring 0 is the top pole, 2*kRings the bottom one; the equator ring is doubled (one per cap).
    float phi = static_cast<float>(ring > kRings ? ring - 1 : ring) * (3.14159265f / (2 * kRings));
    float theta = static_cast<float>(seg) * (2.f * 3.14159265f / kSegments);
    // Rings 4 and 5 have the same phi, a quarter turn, but one moves up and the other down by
    // halfLength. The strip between them is the straight side, which has no height for a sphere.
    float along = r * std::cos(phi) + (ring <= kRings ? halfLength : -halfLength);
    float across = r * std::sin(phi);
    Vec3 p(across * std::cos(theta), along, across * std::sin(theta));
    if (axis == 0) p = Vec3(p.y, p.x, p.z);
    if (axis == 2) p = Vec3(p.x, p.z, p.y);
    return c + p;
  };
  // Points run from ring 0 to ring 9, so 9 strips join them: 9 * 8 * 2 = 144 triangles. The 16
  // with two corners at a pole have practically no area.
  const int rings = 2 * kRings + 1;
  for (int ring = 0; ring < rings; ++ring)
    for (int seg = 0; seg < kSegments; ++seg) {
      Vec3 a = point(ring, seg), b = point(ring, seg + 1), d = point(ring + 1, seg), e = point(ring + 1, seg + 1);
      out.push_back(a);
      out.push_back(d);
      out.push_back(b);
      out.push_back(b);
      out.push_back(d);
      out.push_back(e);
    }
}

}  // namespace

Collider::~Collider() {
  // The world's entry holds a pointer to this collider even while it is inactive, so it has to go
  // first.
  if (world_) world_->colliderDestroyed(*this);
}

void Collider::validate() const {
  const ColliderShape s = shape();
  auto fail = [&](const std::string& what) {
    // Does not return, so each check below can rely on the ones before it.
    throw std::invalid_argument(typeName() + " on '" + object().path() + "': " + what);
  };
  if (!finite(s.center)) fail("center must be finite, got " + show(s.center));
  switch (s.kind) {
    case ColliderShape::Kind::Box:
    case ColliderShape::Kind::Ground:
      if (!finite(s.size) || s.size.x < 0.f || s.size.y < 0.f || s.size.z < 0.f)
        fail("size must be finite and not negative, got " + show(s.size));
      break;
    case ColliderShape::Kind::Sphere:
    case ColliderShape::Kind::Capsule:
      // A NaN compares false with everything, so the sign test alone would let it through. Zero is
      // accepted.
      if (!std::isfinite(s.radius) || s.radius < 0.f)
        fail("radius must be finite and not negative, got " + std::to_string(s.radius));
      if (s.kind == ColliderShape::Kind::Capsule) {
        if (!std::isfinite(s.height) || s.height < 0.f)
          fail("height must be finite and not negative, got " + std::to_string(s.height));
        if (s.axis < 0 || s.axis > 2) fail("direction must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(s.axis));
      }
      break;
    case ColliderShape::Kind::Mesh: {
      // A Mesh shape must set both pointers. Empty lists pass, and the world gives such a collider
      // an empty shape.
      const auto& v = *s.vertices;
      const auto& idx = *s.indices;
      if (idx.size() % 3 != 0) fail("indices must hold three per triangle, got " + std::to_string(idx.size()));
      // worldTriangles() and the world's buildShape use the indices without a bounds test and
      // count on this one.
      for (size_t i = 0; i < idx.size(); ++i)
        if (idx[i] < 0 || static_cast<size_t>(idx[i]) >= v.size())
          fail("indices[" + std::to_string(i) + "] = " + std::to_string(idx[i]) + " is outside the " + std::to_string(v.size()) +
               " vertices");
      for (size_t i = 0; i < v.size(); ++i)
        if (!finite(v[i])) fail("vertices[" + std::to_string(i) + "] must be finite, got " + show(v[i]));
      // Tests enabled() alone, so a Body on an inactive object still rules the mesh out. A
      // disabled Body does not, but its own activation repeats this check.
      const Body* b = object().getComponent<Body>();
      if (b && b->enabled() && !b->isKinematic())
        fail("a triangle mesh cannot move with a dynamic Body; make the Body kinematic or use another collider");
      break;
    }
  }
}

void Collider::worldTriangles(std::vector<Vec3>& out) const {
  const ColliderShape s = shape();
  // The caller's list may already hold other colliders' points; only those from here on are local
  // and get transformed below.
  const size_t first = out.size();
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      boxTriangles(s.center, s.size * 0.5f, out);
      break;
    case ColliderShape::Kind::Ground: {
      // Only the walkable top face.
      Vec3 h(s.size.x * 0.5f, 0.f, s.size.z * 0.5f);
      Vec3 c = s.center;
      out.insert(out.end(), {c + Vec3(-h.x, 0, -h.z), c + Vec3(-h.x, 0, h.z), c + Vec3(h.x, 0, h.z), c + Vec3(-h.x, 0, -h.z),
                             c + Vec3(h.x, 0, h.z), c + Vec3(h.x, 0, -h.z)});
      break;
    }
    case ColliderShape::Kind::Sphere:
      capsuleTriangles(s.center, s.radius, 0.f, 1, out);
      break;
    case ColliderShape::Kind::Capsule:
      // Half the straight part: height 2 and radius 0.5 give 1 - 0.5 = 0.5. A height below the
      // diameter gives 0, a sphere.
      capsuleTriangles(s.center, s.radius, std::max(0.f, s.height * 0.5f - s.radius), s.axis, out);
      break;
    case ColliderShape::Kind::Mesh:
      for (int i : *s.indices) out.push_back((*s.vertices)[static_cast<size_t>(i)]);
      break;
  }
  const SceneObject& o = object();
  for (size_t i = first; i < out.size(); ++i) out[i] = o.transformPoint(out[i]);
}

Body* Collider::attachedBody() const {
  Body* b = object().getComponent<Body>();
  return b && b->isActiveAndEnabled() ? b : nullptr;
}

void Collider::shapeChanged() {
  // Only raises the world's structure counter. The next cast sees the difference and synchronises,
  // which compares shape() with what was built. Before the first activation there is nothing to
  // tell.
  if (world_ && entry_) world_->colliderChanged(*this);
}

void Collider::onActivation() {
  validate();
  world_ = &scene().system<PhysicsWorld>();
  world_->colliderActivated(*this);
}

void Collider::onDeactivation() {
  // The entry stays, so a collider that returns with the same shape and scale is not built again.
  if (world_) world_->colliderDeactivated(*this);
}

}  // namespace ch
