#pragma once
// The on-screen joystick, the only thing that moves the hero.  A touch that does not start
// on an interface element shows the joystick under the finger; dragging steers the hero
// relative to the main camera, turns it to face its way and switches its walk and run
// animations; lifting the finger hides the joystick and stops.
//
// Screen positions are pixels with y down (the platform's); the offset `dir` is kept with y
// up, so pushing the stick up the screen walks away from the camera.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/input/input_state.h"

namespace ch {
class SceneObject;
}
class Player;

class joystickmovement : public ch::Component {
  CH_COMPONENT(joystickmovement)
 public:
  static constexpr float radiusUnits = 90.f;    // canvas units of the largest offset
  static constexpr float turnRate = 8.f;        // per second
  static constexpr float runThreshold = 60.f;   // pixels of offset
  static constexpr float walkThreshold = 5.f;   // pixels of offset
  static constexpr float speedOnFoot = 0.039f;  // world units per second per pixel
  static constexpr float speedMounted = 0.05f;
  static constexpr float smallestDirection = 0.00001f;

  ch::SceneObject* stick = nullptr;
  ch::SceneObject* player = nullptr;
  ch::Vec3 pointA{0.f};
  bool move = false;
  ch::Touch touch;
  ch::Vec3 dir{0.f};
  ch::Quat targetRotation{1.f, 0.f, 0.f, 0.f};
  ch::Vec3 dirrot{0.f};
  ch::Handle<Player> Playersc;

  void off();
  void setplayer();

  // The walk and run flags for an offset of `length` pixels: each is set to the value given,
  // or left as it is when the call returns false.
  static bool gaitFor(float length, bool& walk, bool& run);
  // World units per second for an offset of `length` pixels (already clamped to the radius).
  static float speedFor(float length, bool mounted);

  void start() override;
  void frameStep() override;
  void physicsStep() override;

 private:
  void showImages(bool on);
  void placeStick(const ch::Vec2& pixel);
  void stopGait();
  float radius() const;
};
