/*
 * Checks the build index and leaves a load request on the current scene; no scene is switched
 * inside the call.
 */
#include "platform/services/scene_manager.h"

#include <stdexcept>
#include <string>

#include "platform/core/scene.h"

namespace ch {

void SceneManager::loadScene(Scene& current, int buildIndex) {
  if (buildIndex < 0) throw std::out_of_range("loadScene: build index " + std::to_string(buildIndex) + " is negative");
  current.requestSceneLoad(buildIndex);
}

}  // namespace ch
