#pragma once
// A defence tower, built at its own unlock pad.  Declared here with its collapse flag and its
// revival, which the pad calls when the tower is rebuilt; aiming and shooting come with the
// towers.
#include "platform/core/component.h"
#include "progress/levelloader.h"

namespace ch {
class SceneObject;
}

class tower : public ch::Component {
  CH_COMPONENT(tower)
 public:
  LevelLoader levelLoader;
  ch::SceneObject* tempEnemy = nullptr;
  bool dead = false;
  float hp = 20.f;
  float fhp = 20.f;

  // Revival in place: full health, tagged as a soldier again.
  void backfromdeath();

  void start() override;
};
