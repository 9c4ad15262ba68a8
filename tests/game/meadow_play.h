#pragma once
// Plays the meadow scene headless, driven only by scripted pointer input, as a player would:
// a finger goes down, drags the joystick in a direction, holds, and lifts.
#include <cmath>
#include <string>

#include "platform/core/math.h"
#include "support/scenario.h"

class MeadowPlay : public ch::test::Scenario {
 public:
  static constexpr float stickPixels = 90.f;  // full deflection at the meadow's canvas scale

  // Progress in memory, or in a fresh directory `saveDir` (so restart() is a real exit and start).
  explicit MeadowPlay(const std::string& saveDir = {}) : Scenario(Options{1, saveDir, false}) {}

  void load() { Scenario::load("scenes/meadow.json"); }
  ch::SceneObject& object(const std::string& path) { return at(path); }
  ch::SceneObject& hero() { return at("Hero"); }

  // Holds the stick at full deflection towards the world direction `way` (the meadow's
  // camera looks along +z) for `seconds`, then lifts the finger.
  void drag(const ch::Vec3& way, double seconds) {
    float len = std::sqrt(way.x * way.x + way.z * way.z);
    float ox = way.x / len * stickPixels, oy = -way.z / len * stickPixels;
    const long f = static_cast<long>(scene().frameCount()) + 1;
    const long hold = static_cast<long>(std::lround(seconds * 60.0));
    std::string s = "[{\"frame\": " + std::to_string(f) + ", \"down\": [640, 420]}, {\"frame\": " + std::to_string(f + 1) +
                    ", \"drag\": [" + std::to_string(640.f + ox) + ", " + std::to_string(420.f + oy) +
                    "]}, {\"frame\": " + std::to_string(f + 1 + hold) + ", \"up\": true}]";
    pointer(s, "meadow drag");
    frames(static_cast<int>(hold + 3));
  }
  // Walks to `goal` and keeps pushing into it for `extra` seconds.
  void walkInto(const ch::Vec3& goal, double extra) {
    ch::Vec3 d = goal - hero().position();
    d.y = 0.f;
    drag(d, ch::magnitude(d) / 3.51 + extra);
  }
  void wait(double seconds) { simulate(seconds); }
};
