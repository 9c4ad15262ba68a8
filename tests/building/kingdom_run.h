#pragma once
// The first kingdom scene for end-to-end tests: the game's own meadow with the kingdom laid
// out on it, on a scenario whose progress lives in a fresh directory that survives a restart,
// walked about with scripted pointer input (a finger on the joystick).
#include "support/scenario.h"

class KingdomRun : public ch::test::Scenario {
 public:
  explicit KingdomRun(const std::string& testName);

  // Starts the scene on the saved progress (the first start of a new game when nothing is saved).
  void start();
  // Loads the scene without running a frame, so a test can rearrange it before anything starts;
  // the first frame() then starts it.
  void load();

  ch::SceneObject& hero() { return at("Hero"); }

  // Runs frames with no finger down.
  void idle(int frames) { this->frames(frames); }
  // Holds a finger on the joystick pushed towards `worldDir` (x, z on the ground) until the
  // hero is within `tolerance` of `goal` (x, z) or `maxFrames` pass; then lifts it.  Returns
  // whether the goal was reached.
  bool walkTo(float x, float z, float tolerance = 0.3f, int maxFrames = 900);
  void frame() { step(); }
};
