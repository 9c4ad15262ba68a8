#include "building/kingdom_run.h"

#include <cmath>
#include <memory>
#include <string>

#include <unistd.h>

#include "game/hud_tap.h"
#include "platform/assets/scene_loader.h"
#include "platform/input/input.h"
#include "platform/input/script_input_source.h"
#include "platform/services/analytics.h"

namespace {
// The game's own first scene, with the kingdom laid out on the meadow.
const char* kSceneFile = "scenes/meadow.json";
}

KingdomRun::KingdomRun(const std::string& testName)
    // The process id keeps test runs of other checkouts on the same machine out of each other's way.
    : dir_(std::filesystem::temp_directory_path() /
           ("crownhold-kingdom-" + testName + "-" + std::to_string(::getpid()))) {
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  store_ = std::make_unique<ch::PreferenceStore>(dir_.string());
  ch::PreferenceStore::setCurrent(store_.get());
  ch::Analytics::instance().initialise(dir_);
}

KingdomRun::~KingdomRun() {
  scene_.reset();
  ch::PreferenceStore::setCurrent(nullptr);
  store_.reset();
  std::filesystem::remove_all(dir_);
}

void KingdomRun::load() {
  scene_.reset();
  scene_ = ch::SceneLoader::load(kSceneFile, 7);
}

void KingdomRun::start() {
  load();
  frame();  // components start before their first frame
}

void KingdomRun::restart() {
  scene_.reset();
  ch::PreferenceStore::setCurrent(nullptr);
  store_.reset();
  store_ = std::make_unique<ch::PreferenceStore>(dir_.string());
  ch::PreferenceStore::setCurrent(store_.get());
  start();
}

ch::SceneObject& KingdomRun::at(const std::string& path) {
  ch::SceneObject* o = scene_->findPath(path);
  if (!o) throw std::runtime_error("no object at " + path);
  return *o;
}

void KingdomRun::frame() { scene_->runFrames(1); }

void KingdomRun::tap(const std::string& path) { tapElement(*scene_, path); }

void KingdomRun::script(const std::string& json) {
  scene_->system<ch::Input>().setSource(std::make_shared<ch::ScriptInputSource>(json, "walk"));
}

void KingdomRun::idle(int frames) {
  for (int i = 0; i < frames; ++i) frame();
}

bool KingdomRun::walkTo(float x, float z, float tolerance, int maxFrames) {
  // The camera looks along +z without turning, so screen right is +x and screen up is +z.
  auto offset = [&] {
    ch::Vec3 p = hero().position();
    ch::Vec3 d(x - p.x, 0.f, z - p.z);
    return d;
  };
  const uint64_t f = scene_->frameCount() + 1;
  const float cx = 640.f, cy = 500.f;
  bool reached = false;
  ch::Vec3 d = offset();
  float len = std::sqrt(d.x * d.x + d.z * d.z);
  if (len <= tolerance) return true;
  // A full push: 90 pixels along the way.
  float px = cx + 90.f * d.x / len, py = cy - 90.f * d.z / len;
  script("[{\"frame\": " + std::to_string(f) + ", \"down\": [" + std::to_string(cx) + ", " + std::to_string(cy) + "]}," +
         "{\"frame\": " + std::to_string(f + 1) + ", \"move\": [" + std::to_string(px) + ", " + std::to_string(py) + "]}]");
  for (int i = 0; i < maxFrames; ++i) {
    frame();
    ch::Vec3 now = offset();
    if (std::sqrt(now.x * now.x + now.z * now.z) <= tolerance) {
      reached = true;
      break;
    }
  }
  // A fresh script starts with the finger up, so the lift is a tap where the finger is: the
  // joystick re-centres there and lets go in the same frame.
  const uint64_t g = scene_->frameCount() + 1;
  const std::string at = "[" + std::to_string(px) + ", " + std::to_string(py) + "]";
  script("[{\"frame\": " + std::to_string(g) + ", \"down\": " + at + "}, {\"frame\": " + std::to_string(g) +
         ", \"up\": " + at + "}]");
  frame();
  return reached;
}
