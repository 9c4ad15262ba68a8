#pragma once
// A scene's side of the sound: it hears from the main camera and tells the run's
// SoundService how much real time has passed, once a frame.  Components play sounds through
// playSound(), which places them where their object stands.
#include <string>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace ch {

class Component;
class Scene;
class SoundService;

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Scene& scene);
  // After everything has moved, so the listener is where the camera ends the frame.
  int order() const override { return 900; }
  void lateFrameStep(float dt) override;
  // Sounds play out and music fades on while game time is paused.
  void pausedFrame(float unscaledDt) override;

  SoundService& service() const { return service_; }
  // Starts `name` at `at` (nullptr: not placed); false when it did not start.
  bool play(const std::string& name, const Vec3* at);

 private:
  void placeListener();
  SoundService& service_;
};

// The sound `name` where `c`'s object stands, in the current frame.
bool playSound(const Component& c, const std::string& name);
// The sound `name`, not placed in the world (interface sounds).
bool playSound(Scene& scene, const std::string& name);
// The sound `name` at a point.
bool playSound(Scene& scene, const std::string& name, const Vec3& at);

}  // namespace ch
