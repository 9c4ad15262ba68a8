#pragma once
// The first kingdom scene for end-to-end tests: the game's own meadow with the kingdom laid
// out on it, on a scenario whose progress lives in a fresh directory that survives a restart,
// walked about with scripted pointer input (a finger on the joystick).
#include <functional>
#include <string>

#include "support/scenario.h"

class KingdomRun : public ch::test::Scenario {
 public:
  explicit KingdomRun(const std::string& testName);

  // Starts the scene on the saved progress (the first start of a new game when nothing is saved).
  void start();
  // Loads the scene without running a frame, so a test can rearrange it before anything starts;
  // the first frame() then starts it.
  void load();
  // Runs on every load, before anything starts: a test's own values in place of the scene's
  // (the scene's prices are the designers' and change as the game is tuned).
  void onLoad(std::function<void(KingdomRun&)> change) {
    onEveryLoad([this, change = std::move(change)](ch::Scene&) { change(*this); });
  }
  // The common one: the house pad at a coin price of its own.
  void housePrice(int coins);

  ch::SceneObject& hero() { return at("Hero"); }

  // Runs frames with no finger down.
  void idle(int frames) { this->frames(frames); }
  // Holds a finger on the joystick pushed `push` pixels towards the goal (x, z on the ground;
  // 90 is a full push, under 60 a walk) until the hero is within `tolerance` of it or
  // `maxFrames` pass; then lifts it.  Returns whether the goal was reached.  `eachFrame`, when
  // given, looks on after every frame of the walk.
  bool walkTo(float x, float z, float tolerance = 0.3f, int maxFrames = 900, float push = 90.f,
              const std::function<void()>& eachFrame = {});
  void frame() { step(); }
};
