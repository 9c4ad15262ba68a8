#pragma once
// The first kingdom scene for end-to-end tests: loaded from its file with the game's assets,
// on a preference store in a fresh directory that survives a restart of the scene, and
// walked about with scripted pointer input (a finger on the joystick).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/prefs/preference_store.h"

class KingdomRun {
 public:
  explicit KingdomRun(const std::string& testName);
  ~KingdomRun();
  KingdomRun(const KingdomRun&) = delete;
  KingdomRun& operator=(const KingdomRun&) = delete;

  // Starts the scene on the saved progress (the first start of a new game when nothing is saved).
  void start();
  // Loads the scene without running a frame, so a test can rearrange it before anything starts;
  // the first frame() then starts it.
  void load();
  // An ordinary exit (the store written out) and a new start.
  void restart();

  ch::Scene& scene() { return *scene_; }
  ch::PreferenceStore& store() { return *store_; }
  const std::filesystem::path& dir() const { return dir_; }
  ch::SceneObject& at(const std::string& path);
  template <class T>
  T& component(const std::string& path) {
    T* c = at(path).getComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  ch::SceneObject& hero() { return at("Hero"); }

  // Runs frames with no finger down.
  void idle(int frames);
  // Holds a finger on the joystick pushed towards `worldDir` (x, z on the ground) until the
  // hero is within `tolerance` of `goal` (x, z) or `maxFrames` pass; then lifts it.  Returns
  // whether the goal was reached.
  bool walkTo(float x, float z, float tolerance = 0.3f, int maxFrames = 900);
  // Runs frames until `done` holds (checked after each frame); false after maxFrames.
  template <class F>
  bool runUntil(F done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      frame();
      if (done()) return true;
    }
    return false;
  }
  void frame();
  // A finger taps the middle of a HUD element; plays 4 frames.
  void tap(const std::string& path);

 private:
  void script(const std::string& json);
  std::filesystem::path dir_;
  std::unique_ptr<ch::PreferenceStore> store_;
  std::unique_ptr<ch::Scene> scene_;
};
