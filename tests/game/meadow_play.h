#pragma once
// Plays the meadow scene headless, driven only by scripted pointer input, as a player would:
// a finger goes down, drags the joystick in a direction, holds, and lifts.
#include <cmath>
#include <memory>
#include <string>

#include "platform/assets/scene_loader.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/script_input_source.h"
#include "game/hud_tap.h"

class MeadowPlay {
 public:
  static constexpr float stickPixels = 90.f;  // full deflection at the meadow's canvas scale

  void load() { scene_ = ch::SceneLoader::load("scenes/meadow.json", 1); }
  ch::Scene& scene() { return *scene_; }
  ch::SceneObject& object(const std::string& path) {
    ch::SceneObject* o = scene_->findPath(path);
    if (!o) throw std::runtime_error("meadow has no object " + path);
    return *o;
  }
  ch::SceneObject& hero() { return object("Hero"); }

  // Holds the stick at full deflection towards the world direction `way` (the meadow's
  // camera looks along +z) for `seconds`, then lifts the finger.
  void drag(const ch::Vec3& way, double seconds) {
    float len = std::sqrt(way.x * way.x + way.z * way.z);
    float ox = way.x / len * stickPixels, oy = -way.z / len * stickPixels;
    const long f = static_cast<long>(scene_->frameCount()) + 1;
    const long hold = static_cast<long>(std::lround(seconds * 60.0));
    std::string s = "[{\"frame\": " + std::to_string(f) + ", \"down\": [640, 420]}, {\"frame\": " +
                    std::to_string(f + 1) + ", \"drag\": [" + std::to_string(640.f + ox) + ", " +
                    std::to_string(420.f + oy) + "]}, {\"frame\": " + std::to_string(f + 1 + hold) +
                    ", \"up\": true}]";
    scene_->system<ch::Input>().setSource(std::make_shared<ch::ScriptInputSource>(s, "meadow drag"));
    scene_->runFrames(static_cast<int>(hold + 3));
  }
  // Walks to `goal` and keeps pushing into it for `extra` seconds.
  void walkInto(const ch::Vec3& goal, double extra) {
    ch::Vec3 d = goal - hero().position();
    d.y = 0.f;
    drag(d, ch::magnitude(d) / 3.51 + extra);
  }
  void wait(double seconds) { scene_->run(seconds); }
  // A finger taps the middle of a HUD element.
  void tap(const std::string& path) { tapElement(*scene_, path); }

 private:
  std::unique_ptr<ch::Scene> scene_;
};
