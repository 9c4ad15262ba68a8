#pragma once
// The player's own siege machine (catapult or ballista), built at an unlock pad.  Declared
// here with its fall flag and its revival, which the pad calls when the machine is rebuilt;
// following, aiming and shooting come with the siege machines.
#include "combat/combatant.h"

namespace ch {
class SceneObject;
}

class machinePL : public combatant {
  CH_COMPONENT(machinePL)
 public:
  ch::SceneObject* unlocker = nullptr;  // the pad that builds this machine
  bool catapult = false;
  bool follow = false;

  Kind kind() const override { return Kind::playerMachine; }

  // Its hits come with the siege machines; until then a struck machine stands.
  void damage() override {}
  // Revival in place when its pad is paid again: full health, tagged again, back where it
  // was built.
  void backfromdeath() override;

  void start() override;
};
