/*
 * Derives view and projection matrices from the camera object's placement, and converts between
 * screen pixels and world space. The pixel conversions compute from the vertical field of view
 * directly, without the matrices or clip distances, so a change to the projection has to be made
 * in both places.
 */
#include "platform/core/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/fields.h"

namespace ch {

CH_REGISTER_COMPONENT(Camera) {
  t.field("fieldOfView", &Camera::fieldOfView, between(1, 179));
  t.field("nearClip", &Camera::nearClip, above(0));
  t.field("farClip", &Camera::farClip, above(0));
}

Mat4 Camera::viewMatrix() const {
  // Our space is left-handed (z forward); GL looks down -z, so flip z in the view.
  Vec3 p = object().position();
  Quat q = object().rotation();
  // The inverse rotation, applied after moving the camera to the origin, takes world space into
  // camera space.
  Mat4 rot = glm::mat4_cast(glm::inverse(q));
  Mat4 view = rot * glm::translate(Mat4(1.f), -p);
  Mat4 flip(1.f);
  flip[2][2] = -1.f;
  return flip * view;
}

Mat4 Camera::projectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec3 Camera::screenPointToRayDirection(const Vec2& pixel, int width, int height) const {
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
  float ndcX = (2.f * pixel.x / static_cast<float>(width)) - 1.f;
  // Pixel rows grow downwards while ndcY grows upwards: at height 600, row 0 gives 1, row 300
  // gives 0 and row 600 gives -1.
  float ndcY = 1.f - (2.f * pixel.y / static_cast<float>(height));
  float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  Vec3 local(ndcX * t * aspect, ndcY * t, 1.f);
  return normalized(object().rotation() * local);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, int width, int height) const {
  Vec3 local = glm::inverse(object().rotation()) * (world - object().position());
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
  float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  // Points level with or behind the camera would divide by zero or come out mirrored, so they get
  // (-1, -1) and callers can tell them by z.
  if (local.z <= 1e-6f) return Vec3(-1.f, -1.f, local.z);
  float ndcX = local.x / (local.z * t * aspect);
  float ndcY = local.y / (local.z * t);
  return Vec3((ndcX + 1.f) * 0.5f * static_cast<float>(width), (1.f - ndcY) * 0.5f * static_cast<float>(height), local.z);
}

}  // namespace ch
