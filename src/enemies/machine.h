#pragma once
// An enemy siege machine: a slow wheeled engine with a crew, sent in a spawner's group.
// While free it rolls towards the hero; when the hero, a soldier or a tower comes within its
// trigger volume it halts, locks on, turns to face it and fires its shot (tag "ballista")
// through its attack animation once it aims within 10 degrees.  It falls when its health
// runs out, releases its killer's target, drops its coins only when the hero felled it, and
// is deactivated 3 seconds later until its spawner revives it in place.
//
// Two animation controllers: the machine's own (`animator`, which alone gets "attack") and
// its crew's (`animopt`); both get "walk", "die" and "idle".
#include <vector>

#include "combat/combatant.h"

namespace ch {
class Animator;
class ParticleEffect;
class SceneObject;
}  // namespace ch

class machine : public combatant {
  CH_COMPONENT(machine)
 public:
  static constexpr float rollSpeed = 1.f;

  ch::ParticleEffect* shootp = nullptr;
  ch::Animator* animopt = nullptr;
  std::vector<ch::SceneObject*> coins;
  bool inmove = false;

  machine() {
    hp = fhp = 20.f;
    dmg = 2.f;
  }
  Kind kind() const override { return Kind::enemyMachine; }

  // Rolls towards the hero.
  void findenemy();
  void offenemy() override;
  // One hit, counted by this fighter's damage-source rule (counted) and taken.
  void hit(const Hit& offered) override;
  Hit counted(const Hit& offered);
  // Strike event of the attack clip.
  void shoot();
  void backfromdeath() override;

  void start() override;
  void frameStep() override;
  void triggerInside(const ch::ContactInfo& c) override;
  void triggerLeave(const ch::ContactInfo& c) override;
  void particleHit(ch::SceneObject& effect) override;

 private:
  void bothBool(const char* name, bool on);
  // Locked: walk off on both controllers, agent stopped, no longer rolling.
  void haltForTarget();
};
