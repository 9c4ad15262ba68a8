#pragma once
// Vectors, rotations and the small helpers the game uses.  y up, z forward, x right;
// angles in degrees at the API, rotations as quaternions.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

namespace ch {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace vec3 {
inline constexpr Vec3 zero{0.f, 0.f, 0.f};
inline constexpr Vec3 one{1.f, 1.f, 1.f};
inline constexpr Vec3 up{0.f, 1.f, 0.f};
inline constexpr Vec3 forward{0.f, 0.f, 1.f};
inline constexpr Vec3 right{1.f, 0.f, 0.f};
}  // namespace vec3

inline Quat identityRotation() { return Quat(1.f, 0.f, 0.f, 0.f); }

// z degrees about z, then x about x, then y about y.
Quat euler(float x, float y, float z);
inline Quat euler(const Vec3& e) { return euler(e.x, e.y, e.z); }
// The inverse of euler(), each angle in [0, 360).
Vec3 eulerAngles(const Quat& q);
// Faces `forward` with `up` as near to up as it allows; identity for a zero direction.
Quat lookRotation(const Vec3& forward, const Vec3& up = vec3::up);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation that turns direction `from` onto direction `to`.
Quat fromToRotation(const Vec3& from, const Vec3& to);
// Spherical interpolation along the shorter arc, t clamped to 0..1.
Quat slerp(const Quat& a, const Quat& b, float t);
Quat slerpUnclamped(const Quat& a, const Quat& b, float t);
// Turns `from` towards `to` by at most maxDegrees.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Degrees between two rotations; 0 for rotations that are practically equal.
float angle(const Quat& a, const Quat& b);
bool rotationEqual(const Quat& a, const Quat& b);

float lerp(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float clamp01(float v);
float clamp(float v, float lo, float hi);
// Two vectors are equal when their squared distance is below 1e-10.
bool vecEqual(const Vec3& a, const Vec3& b);
float distance(const Vec3& a, const Vec3& b);
float magnitude(const Vec3& v);
Vec3 normalized(const Vec3& v);  // zero for tiny vectors
// Unsigned angle between two directions in degrees.
float angleBetween(const Vec3& a, const Vec3& b);

// The fewest digits (6 to 9) that read back as the same float: 1.2f as "1.2", the sum of two
// 0.2 steps as the "1.4000001" it really is.
std::string shortestFloatText(float v);

// The convex hull of points in a plane, counter-clockwise (monotone chain); collinear points
// are left out.
std::vector<Vec2> convexHull(std::vector<Vec2> points);

}  // namespace ch
