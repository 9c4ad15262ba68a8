#pragma once
// One scenario context for every test that runs a scene: a runtime of its own (the platform's
// and the game's component types and tags, its own preference store in memory or in a fresh
// directory), one scene (built in code, or loaded from a file), and the clock: step(),
// frames(), simulate(seconds), runUntil().  Tests read as a story in time and are isolated by
// construction: nothing they do reaches another test's store or scene.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/prefs/preference_store.h"

namespace ch {
class Camera;
class Component;
}  // namespace ch
namespace bot {
class PlayerBot;
}

namespace ch::test {

// What test components noticed, in order (a runtime service, so a component reaches it as
// scene().runtime().service<ch::test::Reports>() and a test as scenario.reports()).
class Reports {
 public:
  void add(std::string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& lines() const { return lines_; }
  // Everything so far, leaving the list empty: "what happened since the last look".
  std::vector<std::string> take() { return std::exchange(lines_, {}); }

 private:
  std::vector<std::string> lines_;
};

// A camera tagged "MainCamera" on a new root "Main Camera", as scenes built in code need.
Camera* addMainCamera(Scene& scene, const Vec3& position = Vec3(0.f), const Quat& rotation = identityRotation());
// Sets each field of `values` on `c` through its registered fields (rules included) and then
// resolves references, as the scene loader does; FieldError for a bad value.
void setFields(Scene& scene, Component& c, const nlohmann::json& values);

// A runtime with the platform's types (and, unless platformOnly, the game's) and tags, whose
// preference store lives in memory, or in `saveDir` when one is given.
std::shared_ptr<Runtime> makeRuntime(const std::filesystem::path& saveDir = {}, bool platformOnly = false);

// True when the test command runs the benchmarks once, briefly, to catch a broken one
// (CROWNHOLD_BENCH_BRIEF set): benchmarks with a fixed length of their own shorten it.
bool briefBenchmarkRun();

class Scenario {
 public:
  struct Options {
    uint64_t seed = 1;
    // Empty: the progress lives in memory.  Else a fresh directory of this name under the
    // temporary directory (removed at the end), so that restart() is a real exit and start.
    std::string saveDir;
    // Only the engine layer's component types (platform tests).
    bool platformOnly = false;
  };
  Scenario();
  explicit Scenario(Options options);
  explicit Scenario(uint64_t seed) : Scenario(Options{seed, {}, false}) {}
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  Runtime& runtime() { return *runtime_; }
  const std::shared_ptr<Runtime>& sharedRuntime() const { return runtime_; }
  PreferenceStore& store();
  // Where the progress lives; empty for a scenario kept in memory.
  const std::filesystem::path& dir() const { return dir_; }

  // The scene: an empty one built in code until load() replaces it.
  Scene& scene() { return *scene_; }
  // Replaces the scene by `file` (under the asset root, or absolute), loaded on this
  // scenario's runtime; no frame runs yet, so a test may rearrange it before anything starts.
  Scene& load(const std::string& file);
  // load() and one frame: every component has started.
  Scene& start(const std::string& file);
  // An ordinary exit (the store written out and closed) and a new start of the same file on
  // a new runtime over the same directory.
  void restart();
  // Runs after every load (restarts too), before anything starts: a test's own values in
  // place of the scene's.
  void onEveryLoad(std::function<void(Scene&)> change) { onLoad_ = std::move(change); }

  // ---- the clock ----
  void step(double frameSeconds = 1.0 / 60.0) { scene_->step(frameSeconds); }
  void frames(int n) { scene_->runFrames(n); }
  void simulate(double seconds) { scene_->run(seconds); }
  // Runs frames until `done` holds (checked after each frame); false after maxFrames.
  bool runUntil(const std::function<bool()>& done, int maxFrames);

  // ---- the scene's contents ----
  SceneObject& at(const std::string& path);
  template <class T>
  T& component(const std::string& path) {
    T* c = at(path).getComponent<T>();
    if (!c) throw std::runtime_error(path + " has no " + T::kTypeName);
    return *c;
  }
  // Feeds scripted pointer input (docs/input-script.md) from the next frame on.
  void pointer(const std::string& scriptJson, const std::string& name = "scenario");
  // A finger taps the middle of the HUD element at `path`; plays 4 frames (game/hud_tap.h).
  void tap(const std::string& path);
  // The player bot takes the pointer from the next frame on (the same bot stays on for later
  // scenes and restarts); it plays on its own until told otherwise.
  bot::PlayerBot& playerBot();
  // Plays with the bot until `done` holds (checked after each frame) or `seconds` of game
  // time pass; false then, with what the bot was doing in `why` when one is given.
  bool playUntil(const std::function<bool()>& done, double seconds, std::string* why = nullptr);
  // Runs frames of the fixed physics step until the physics world has made `n` more steps.
  void physicsSteps(uint64_t n);
  Camera* addMainCamera(const Vec3& position = Vec3(0.f), const Quat& rotation = identityRotation()) {
    return ch::test::addMainCamera(*scene_, position, rotation);
  }
  Reports& reports() { return runtime_->service<Reports>(); }

 private:
  void makeRuntime();
  Options options_;
  std::filesystem::path dir_;
  std::shared_ptr<Runtime> runtime_;
  std::unique_ptr<Scene> scene_;
  std::string file_;
  std::function<void(Scene&)> onLoad_;
  std::shared_ptr<bot::PlayerBot> bot_;
};

}  // namespace ch::test
