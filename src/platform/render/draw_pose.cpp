/*
 * Builds translation times rotation times scale by scaling the rotation's columns, so scale acts
 * along the part's own axes; a null pose gives the plain placement.
 */
#include "platform/render/draw_pose.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ch {

Mat4 posedLocalMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale, const DrawPose* pose) {
  Vec3 p = pose ? position + pose->offset : position;
  Quat q = pose ? rotation * pose->rotation : rotation;
  Vec3 s = pose ? scale * pose->scale : scale;
  Mat4 m = glm::mat4_cast(q);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(p, 1.f);
  return m;
}

}  // namespace ch
