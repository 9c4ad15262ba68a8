#pragma once
// A defence tower, built at its own unlock pad.  Declared here with its collapse flag and its
// revival, which the pad calls when the tower is rebuilt; aiming and shooting come with the
// towers.  Enemy soldiers engage it as a soldier ("Guard").
#include "combat/combatant.h"

class tower : public combatant {
  CH_COMPONENT(tower)
 public:
  tower() { hp = fhp = 20.f; }
  Kind kind() const override { return Kind::tower; }

  // Its hits come with the towers; until then a struck tower stands.
  void damage() override {}
  // Revival in place: full health, tagged as a soldier again.
  void backfromdeath() override;

  void start() override;
};
