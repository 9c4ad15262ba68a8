#pragma once
// An enemy soldier.  Declared here with what the hero reaches; its own behaviour (chasing,
// striking, falling, dropping coins) comes with the enemy soldiers.
#include "platform/core/component.h"
#include "progress/levelloader.h"

namespace ch {
class SceneObject;
}

class Enemy : public ch::Component {
  CH_COMPONENT(Enemy)
 public:
  LevelLoader levelLoader;
  float hp = 10.f;
  float fhp = 10.f;
  float dmg = 1.f;
  bool dead = false;
  bool closecombat = false;
  ch::SceneObject* tempEnemy = nullptr;

  // One blow of the hero's sword.
  void pldamage();
  // One hit by a soldier, a tower or a bolt.
  void damage();
  // Takes `tempenemy` as its target (a crossbow shot from someone it was not fighting).
  void setenemy(ch::SceneObject* tempenemy);
  // Releases its target.
  void offenemy();
};
