/*
 * Shows a story card and counts it in the saved record, and separately switches off the joystick
 * found through the main camera's rig.
 */
#include "hero/storybook.h"

#include "hero/cameramovement.h"
#include "hero/joystickmovement.h"
#include "platform/audio/audio_system.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "progress/levelloader.h"
#include "progress/saturating.h"

namespace storybook {

void tell(LevelLoader& record, const std::vector<ch::SceneObject*>& stories, Card card) {
  const auto index = static_cast<size_t>(card);
  // The cast turns a negative card into a huge index, so one comparison covers both ends.
  if (index >= stories.size() || !stories[index]) return;
  stories[index]->setActive(true);
  ch::playSound(stories[index]->scene(), "story");
  // Loading first makes the increment build on the stored count.
  record.LoadStory();
  record.storyboard = saturatingAdd(record.storyboard, 1);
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
