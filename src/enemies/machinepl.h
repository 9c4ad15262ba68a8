#pragma once
// The player's own siege machine (catapult or ballista), built at an unlock pad.  Declared
// here with its fall flag and its revival, which the pad calls when the machine is rebuilt;
// following, aiming and shooting come with the siege machines.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "progress/levelloader.h"

namespace ch {
class SceneObject;
}

class machinePL : public ch::Component {
  CH_COMPONENT(machinePL)
 public:
  ch::SceneObject* unlocker = nullptr;  // the pad that builds this machine
  bool catapult = false;
  LevelLoader levelLoader;
  ch::SceneObject* tempEnemy = nullptr;
  bool closecombat = false;
  bool dead = false;
  float hp = 10.f;
  float dmg = 1.f;
  float fhp = 10.f;
  bool follow = false;
  ch::Vec3 fpos{0.f};

  // Revival in place when its pad is paid again: full health, tagged again, back where it
  // was built.
  void backfromdeath();

  void start() override;
};
