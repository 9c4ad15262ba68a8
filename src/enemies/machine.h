#pragma once
// An enemy siege machine.  Declared here with what the hero reaches; aiming, shooting and
// falling come with the siege machines.
#include "platform/core/component.h"
#include "progress/levelloader.h"

namespace ch {
class SceneObject;
}

class machine : public ch::Component {
  CH_COMPONENT(machine)
 public:
  LevelLoader levelLoader;
  float hp = 20.f;
  float fhp = 20.f;
  float dmg = 2.f;
  bool dead = false;
  bool closecombat = false;
  ch::SceneObject* tempEnemy = nullptr;

  // One hit by the hero.
  void damage();
  // Releases its target.
  void offenemy();
};
