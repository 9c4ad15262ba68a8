#include "hero/storybook.h"

#include "hero/cameramovement.h"
#include "hero/joystickmovement.h"
#include "platform/audio/audio_system.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "progress/levelloader.h"

namespace storybook {

void tell(LevelLoader& record, const std::vector<ch::SceneObject*>& stories) {
  record.LoadStory();
  const int index = record.storyboard;
  if (index < 0 || index >= static_cast<int>(stories.size())) return;
  if (ch::SceneObject* picture = stories[static_cast<size_t>(index)]) {
    picture->setActive(true);
    ch::playSound(picture->scene(), "story");
  }
  record.storyboard = index + 1;
  record.SaveStory();
}

void stopJoystick(ch::Scene& scene) {
  ch::Camera* cam = scene.mainCamera();
  auto* rig = cam ? cam->object().getComponent<cameramovement>() : nullptr;
  if (!rig || !rig->joystickmovement) return;
  rig->joystickmovement->off();
  rig->joystickmovement->setEnabled(false);
}

}  // namespace storybook
