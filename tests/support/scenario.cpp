/*
 * Builds the world a test plays in and takes it down again. A runtime holds the component types
 * and the preference store, and a scene is built on that runtime, so the runtime is made first and
 * the scene is dropped first. Loading swaps the scene and keeps the runtime; restarting replaces
 * both over the same directory, so only what was saved carries over. The waiting helpers all
 * advance the scene frame by frame and test their condition after the step.
 */
#include "support/scenario.h"

#include <unistd.h>
#include <cstdlib>

#include <nlohmann/json.hpp>
#include "bot/player_bot.h"
#include "game/hud_tap.h"
#include "game_components.h"

#include "platform/assets/scene_loader.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/input/input.h"
#include "platform/input/script_input_source.h"
#include "platform/physics/physics_world.h"
#include "platform/platform_components.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/analytics.h"

namespace ch::test {

std::shared_ptr<Runtime> makeRuntime(const std::filesystem::path& saveDir, bool platformOnly) {
  ComponentRegistry types;
  registerPlatformComponents(types);
  if (!platformOnly) registerGameComponents(types);
  auto runtime = std::make_shared<Runtime>(std::move(types));
  if (!saveDir.empty()) {
    runtime->provide(std::make_shared<PreferenceStore>(saveDir.string()));
    // As the runner does: analytics events go beside the saved progress.
    runtime->service<Analytics>().initialise(saveDir);
  }
  return runtime;
}

Scenario::Scenario() : Scenario(Options{}) {}

Scenario::Scenario(Options options) : options_(std::move(options)) {
  if (!options_.saveDir.empty()) {
    // The process id keeps test processes running side by side apart: "tutorial-replay" in process
    // 4242 gives crownhold-tutorial-replay-4242. Within one process the names must differ, since a
    // second scenario of the same name empties the directory of the first.
    dir_ = std::filesystem::temp_directory_path() / ("crownhold-" + options_.saveDir + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  // Needs dir_ settled, because the store is opened there; an empty dir_ leaves the progress in
  // memory.
  makeRuntime();
  scene_ = std::make_unique<Scene>(options_.seed, runtime_);
}

Scenario::~Scenario() {
  scene_.reset();
  runtime_.reset();  // the store writes and closes before its directory goes
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

bool briefBenchmarkRun() {
  const char* v = std::getenv("CROWNHOLD_BENCH_BRIEF");
  // Unset, empty and exactly "0" mean no; other text, even "false", means yes.
  return v && *v && std::string(v) != "0";
}

void Scenario::makeRuntime() { runtime_ = ch::test::makeRuntime(dir_, options_.platformOnly); }

PreferenceStore& Scenario::store() { return runtime_->service<PreferenceStore>(); }

Scene& Scenario::load(const std::string& file) {
  scene_.reset();  // the old scene goes before the new one is built, as in the runner
  scene_ = SceneLoader::load(file, runtime_, options_.seed);
  file_ = file;
  // Input belongs to the scene, so the bot must be attached again after each load. A script given
  // to pointer() is not kept and has to be given again.
  if (bot_) scene_->system<Input>().setSource(bot_);
  if (onLoad_) onLoad_(*scene_);
  return *scene_;
}

Scene& Scenario::start(const std::string& file) {
  load(file);
  step();
  return *scene_;
}

void Scenario::restart() {
  if (dir_.empty()) throw std::logic_error("Scenario::restart: a scenario kept in memory has nothing to restart from");
  if (file_.empty()) throw std::logic_error("Scenario::restart: no scene file was loaded");
  scene_.reset();
  // The types a test added stay known to the new run.
  ComponentRegistry types = runtime_->types();
  // The old store has to close before the next one opens the same directory. The types were copied
  // out first because they live in this runtime.
  runtime_.reset();
  runtime_ = std::make_shared<Runtime>(std::move(types));
  runtime_->provide(std::make_shared<PreferenceStore>(dir_.string()));
  runtime_->service<Analytics>().initialise(dir_);
  start(file_);
}

// At least one frame runs before `done` is asked, even if it already holds; with maxFrames at 0 it
// is never asked.
bool Scenario::runUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    step();
    if (done()) return true;
  }
  return false;
}

SceneObject& Scenario::at(const std::string& path) {
  SceneObject* o = scene_->findPath(path);
  if (!o) throw std::runtime_error("the scene has no object at " + path);
  return *o;
}

bot::PlayerBot& Scenario::playerBot() {
  if (!bot_) bot_ = std::make_shared<bot::PlayerBot>();
  Input& input = scene_->system<Input>();
  // True on the bot's first use and after pointer() has put a script in its place.
  if (input.source() != bot_) input.setSource(bot_);
  return *bot_;
}

bool Scenario::playUntil(const std::function<bool()>& done, double seconds, std::string* why) {
  bot::PlayerBot& b = playerBot();
  // Counted in game time from now: 10 seconds asked for at time 5 end at 15.
  const double until = scene_->time() + seconds;
  while (scene_->time() < until) {
    step();
    if (done()) return true;
  }
  if (why) *why = "after " + std::to_string(seconds) + " s the bot was at: " + b.doing();
  return false;
}

void Scenario::tap(const std::string& path) { tapElement(*scene_, path); }

void Scenario::physicsSteps(uint64_t n) {
  PhysicsWorld& world = scene_->system<PhysicsWorld>();
  const uint64_t until = world.stepCount() + n;
  while (world.stepCount() < until) scene_->step(scene_->fixedDeltaTime);
}

Camera* addMainCamera(Scene& scene, const Vec3& position, const Quat& rotation) {
  SceneObject* o = scene.createObject("Main Camera");
  o->setTag("MainCamera");
  o->setPositionAndRotation(position, rotation);
  return o->addComponent<Camera>();
}

void setFields(Scene& scene, Component& c, const nlohmann::json& values) { setComponentFields(scene, c, values); }

void Scenario::pointer(const std::string& scriptJson, const std::string& name) {
  scene_->system<Input>().setSource(std::make_shared<ScriptInputSource>(scriptJson, name));
}

}  // namespace ch::test
