#pragma once
// Game time for one run: paused or running, a frame at a time, faster or slower.
//
// Pausing has reasons, each held on its own: the pause menu, the app going to the background
// and the developer windows each pause and resume for themselves, and game time runs again
// only once none of them holds it.  While paused, a scene's frames still sample input, lay out
// the interface and click its buttons (so a menu on the HUD works), and components that ask
// for it (Component::runsWhilePaused) get their frame steps with a frame time of 0; nothing
// else runs: no physics, no agents, no animation, no particles, no sequences, no delayed calls,
// and the scene's game time stands still.
//
// stepOneFrame() lets exactly one ordinary frame of kStepSeconds (times the time scale) run
// while paused.  The time scale multiplies the game time of every frame, the scene's own
// Scene::timeScale included.
#include <string>
#include <vector>

namespace ch {

class TimeControl {
 public:
  // The reasons the game pauses for, so that callers do not spell them differently.
  static constexpr const char* kMenu = "menu";
  static constexpr const char* kBackground = "background";
  static constexpr const char* kDeveloper = "developer";
  // The real length of a frame run by stepOneFrame().
  static constexpr double kStepSeconds = 1.0 / 60.0;
  // The time scales setTimeScale() accepts.
  static constexpr float kMinScale = 1.f / 64.f;
  static constexpr float kMaxScale = 16.f;

  // Holds game time for `reason` (again for the same reason: no change).  An empty reason
  // is refused (std::invalid_argument): nothing could resume it by name.
  void pause(const std::string& reason);
  // Lets go of `reason`'s hold; the others stay.  Not held: no change.
  void resume(const std::string& reason);
  bool paused() const { return !reasons_.empty(); }
  bool pausedBy(const std::string& reason) const;
  // In the order they paused.
  const std::vector<std::string>& pauseReasons() const { return reasons_; }

  // While paused, the next `frames` frames run as ordinary frames of kStepSeconds; running,
  // no effect.
  void stepOneFrame(int frames = 1);
  int pendingSteps() const { return pendingSteps_; }

  // Game seconds per real second; std::invalid_argument naming the value unless it is a
  // number from kMinScale to kMaxScale.
  void setTimeScale(float scale);
  float timeScale() const { return scale_; }

  // Used by the scene at the start of a frame of `realSeconds`: the real seconds the frame
  // runs as (realSeconds, kStepSeconds for a step), or 0 for a paused frame.  Uses up a step.
  double beginFrame(double realSeconds);

 private:
  std::vector<std::string> reasons_;
  int pendingSteps_ = 0;
  float scale_ = 1.f;
};

}  // namespace ch
