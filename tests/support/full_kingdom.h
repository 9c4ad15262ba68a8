#pragma once
// The late-game kingdom for drawing tests and benchmarks: every zone open, every building
// raised, the horse and the mage won, an army of each kind hired, the tutorial done; the
// camera settled behind the hero on a screen of `width` x `height`.
#include <memory>

#include "platform/assets/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"
#include "support/scenario.h"

namespace ch::test {

// The late game's progress: every zone, every building, the horse, the mage and an army.
inline void setLateGameProgress(PreferenceStore& store) {
  store.setInt("zone", 9);
  store.setInt("tut", 99);
  for (const char* pad : {"throneplace", "barrack", "woodhouse", "smithhouse", "fishhouse", "mine", "factory", "catapult",
                          "ballista", "mageplace", "tower1", "tower2", "tower3", "guard", "house"})
    store.setInt(pad, 10);
  for (const char* key : {"horse", "mage", "woodworker", "outpost"}) store.setInt(key, 1);
  for (const char* army : {"guardnum", "infantrynum", "archernum", "cavalrynum"}) store.setInt(army, 3);
}

inline std::unique_ptr<Scene> loadFullKingdom(int width = 1280, int height = 720) {
  auto runtime = makeRuntime();
  setLateGameProgress(runtime->service<PreferenceStore>());
  auto scene = SceneLoader::load("scenes/meadow.json", runtime);
  scene->screenWidth = width;
  scene->screenHeight = height;
  scene->run(2.0);
  return scene;
}

}  // namespace ch::test
