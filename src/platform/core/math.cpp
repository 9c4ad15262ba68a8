/*
 * Does rotation, interpolation and tolerance arithmetic on top of glm, taking degrees and
 * converting to radians inside. Rotations are built from angleAxis() products or from axis
 * columns, and slerp() and rotateTowards() both end in slerpUnclamped(). Directions pass through
 * normalized(), which yields zero for tiny vectors, so lookRotation() and fromToRotation() can
 * test for zero and fall back to identity. Nothing here keeps state between calls.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ch {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.f;
constexpr float kRad = 180.f / 3.14159265358979323846f;
}  // namespace

Quat angleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDeg, normalized(axis)); }

Quat euler(float x, float y, float z) {
  // Applied z first, then x, then y: q = qy * qx * qz.
  return angleAxis(y, vec3::up) * angleAxis(x, vec3::right) * angleAxis(z, vec3::forward);
}

Vec3 eulerAngles(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  // Rotation matrix of q = Ry * Rx * Rz; read x from the m[2][1] term.
  glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row]
  float sx = -m[2][1];
  // Rounding can push the term just past 1, where asin gives NaN.
  sx = clamp(sx, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  // Beyond about 89.2 degrees of x, y and z turn about nearly the same axis and the usual terms
  // shrink to noise; the whole turn then goes to y, and z reads 0.
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.f);
    if (deg < 0.f) deg += 360.f;
    // A tiny negative angle such as -1e-9 becomes exactly 360 when 360 is added in float, so it is
    // brought back to 0.
    if (deg >= 360.f) deg -= 360.f;
    return deg;
  };
  return {wrap(x * kRad), wrap(y * kRad), wrap(z * kRad)};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  Vec3 f = normalized(forwardIn);
  if (glm::dot(f, f) < 1e-12f) return identityRotation();
  Vec3 r = glm::cross(upIn, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Looking straight up or down: pick any right vector.
    r = glm::cross(vec3::forward, f);
    // Still zero when f lies along z and up is parallel to it; the x axis serves then.
    if (glm::dot(r, r) < 1e-12f) r = vec3::right;
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: x, y, z axes
  return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = normalized(from), b = normalized(to);
  if (glm::dot(a, a) < 1e-12f || glm::dot(b, b) < 1e-12f) return identityRotation();
  return glm::rotation(a, b);
}

Quat slerpUnclamped(const Quat& a, const Quat& bIn, float t) {
  Quat b = bIn;
  float d = glm::dot(a, b);
  // q and -q are the same rotation, so flipping one sign picks the shorter arc.
  if (d < 0.f) {
    b = -b;
    d = -d;
  }
  // Under about 3.6 degrees apart, sin(th) is too near zero to divide by; a normalized straight
  // blend is close enough.
  if (d > 0.9995f)
    return glm::normalize(Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1.f - t) * th) / s, wb = std::sin(t * th) / s;
  return glm::normalize(Quat(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb));
}

Quat slerp(const Quat& a, const Quat& b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

float angle(const Quat& a, const Quat& b) {
  float d = std::fabs(glm::dot(a, b));
  // Rotations within about 0.16 degrees count as equal, the same threshold as rotationEqual();
  // rotateTowards() relies on the exact 0 to snap to its target and avoid dividing by zero.
  if (d > 1.f - 1e-6f) return 0.f;
  return 2.f * std::acos(std::min(d, 1.f)) * kRad;
}

bool rotationEqual(const Quat& a, const Quat& b) { return std::fabs(glm::dot(a, b)) > 1.f - 1e-6f; }

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float a = angle(from, to);
  if (a == 0.f) return to;
  // 90 degrees apart with a limit of 30 gives t = 1/3; the cap at 1 prevents overshoot.
  return slerpUnclamped(from, to, std::min(1.f, maxDegrees / a));
}

float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 d = target - current;
  float sq = glm::dot(d, d);
  // The sign is tested first because squaring would hide it: a negative maxDistance moves away
  // from the target.
  if (sq == 0.f || (maxDistance >= 0.f && sq <= maxDistance * maxDistance)) return target;
  float len = std::sqrt(sq);
  return current + d / len * maxDistance;
}

bool vecEqual(const Vec3& a, const Vec3& b) {
  Vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
float magnitude(const Vec3& v) { return glm::length(v); }

Vec3 normalized(const Vec3& v) {
  float l = glm::length(v);
  return l > 1e-5f ? v / l : Vec3(0.f);
}

float angleBetween(const Vec3& a, const Vec3& b) {
  float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (den < 1e-15f) return 0.f;
  float c = clamp(glm::dot(a, b) / den, -1.f, 1.f);
  return std::acos(c) * kRad;
}

std::string shortestFloatText(float v) {
  char buf[32];
  // Nine significant digits are enough for any float to read back exactly, so the last try settles
  // it.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

std::vector<Vec2> convexHull(std::vector<Vec2> p) {
  auto cross2 = [](const Vec2& o, const Vec2& a, const Vec2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::sort(p.begin(), p.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> h(2 * p.size());
  size_t k = 0;
  // Lower chain, left to right: a point that makes no left turn is popped. For (0,0), (1,0), (2,0)
  // the cross product is 0, so (1,0) goes.
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross2(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // Upper chain, right to left; t stops the popping from eating into the finished lower chain.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross2(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The upper chain ends on the starting point again, so that repeat is cut off.
  h.resize(k > 1 ? k - 1 : k);
  return h;
}

}  // namespace ch
