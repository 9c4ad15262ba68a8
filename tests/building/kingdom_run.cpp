#include "building/kingdom_run.h"

#include <cmath>
#include <string>

#include "building/unlocker.h"

namespace {
// The game's own first scene, with the kingdom laid out on the meadow.
const char* kSceneFile = "scenes/meadow.json";
}  // namespace

// The scenario's directory carries the process id, so test runs of other checkouts on the same
// machine stay out of each other's way.
KingdomRun::KingdomRun(const std::string& testName) : Scenario(Options{7, "kingdom-" + testName, false}) {}

void KingdomRun::load() { Scenario::load(kSceneFile); }

void KingdomRun::start() { Scenario::start(kSceneFile); }

void KingdomRun::housePrice(int coins) {
  onLoad([coins](KingdomRun& k) { k.component<unlocker>("Kingdom/House Pad").neededcoin = coins; });
}

bool KingdomRun::walkTo(float x, float z, float tolerance, int maxFrames, float push, const std::function<void()>& eachFrame) {
  // The camera looks along +z without turning, so screen right is +x and screen up is +z.
  auto offset = [&] {
    ch::Vec3 p = hero().position();
    ch::Vec3 d(x - p.x, 0.f, z - p.z);
    return d;
  };
  const uint64_t f = scene().frameCount() + 1;
  const float cx = 640.f, cy = 500.f;
  bool reached = false;
  ch::Vec3 d = offset();
  float len = std::sqrt(d.x * d.x + d.z * d.z);
  if (len <= tolerance) return true;
  float px = cx + push * d.x / len, py = cy - push * d.z / len;
  pointer("[{\"frame\": " + std::to_string(f) + ", \"down\": [" + std::to_string(cx) + ", " + std::to_string(cy) + "]}," +
          "{\"frame\": " + std::to_string(f + 1) + ", \"move\": [" + std::to_string(px) + ", " + std::to_string(py) + "]}]");
  for (int i = 0; i < maxFrames; ++i) {
    frame();
    if (eachFrame) eachFrame();
    ch::Vec3 now = offset();
    if (std::sqrt(now.x * now.x + now.z * now.z) <= tolerance) {
      reached = true;
      break;
    }
  }
  // A fresh script starts with the finger up, so the lift is a tap where the finger is: the
  // joystick re-centres there and lets go in the same frame.
  const uint64_t g = scene().frameCount() + 1;
  const std::string at = "[" + std::to_string(px) + ", " + std::to_string(py) + "]";
  pointer("[{\"frame\": " + std::to_string(g) + ", \"down\": " + at + "}, {\"frame\": " + std::to_string(g) + ", \"up\": " + at +
          "}]");
  frame();
  return reached;
}
