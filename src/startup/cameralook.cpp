/*
 * Aims the object's forward axis along the line to the main camera on every frame, keeping the
 * last rotation when there is no camera or no direction.
 */
#include "startup/cameralook.h"

#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

CH_REGISTER_COMPONENT(CameraLook) {}

void CameraLook::frameStep() {
  ch::Camera* cam = scene().mainCamera();
  if (!cam) return;
  const ch::Vec3 toCamera = cam->object().position() - object().position();
  if (ch::vecEqual(toCamera, ch::vec3::zero)) return;  // on the camera: no way to face
  object().setRotation(ch::lookRotation(toCamera));
}
