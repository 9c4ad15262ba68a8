#pragma once
// An enemy foot soldier: comes in a spawner's wave or off a landing boat, or waits where it
// is placed.  While free it walks towards the hero; when the hero, a soldier, a tower or a
// player siege machine comes within its trigger volume it locks onto it, chases it and
// strikes when close (melee below 1.5, crossbow below 6).  It falls when its health runs
// out, drops its coins towards the hero, may give the hero the horse, and is deactivated
// 3 seconds later until its spawner revives it in place.
//
// Variants, set in the scene: `crossbow` (shoots bolts), `guard` (stationary while free),
// `horse` (the horse carrier: gives the hero the horse when the hero fells it, and stays
// away once the horse is won).
#include <vector>

#include "combat/combatant.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace ch {
class ParticleEffect;
class SceneObject;
}  // namespace ch
class machinePL;

class Enemy : public combatant {
  CH_COMPONENT(Enemy)
 public:
  static constexpr float meleeReach = 1.5f;    // attacks below this distance
  static constexpr float crossbowReach = 6.f;  // a crossbow variant attacks below this
  static constexpr float strikeReach = 2.f;    // a strike event lands below this
  static constexpr float chaseSpeed = 1.5f;
  static constexpr float walkSpeed = 1.f;

  bool crossbow = false;
  bool guard = false;
  ch::ParticleEffect* crossbowshoot = nullptr;
  std::vector<ch::SceneObject*> coins;
  bool horse = false;
  ch::Handle<::machinePL> machine;  // the last player catapult or ballista whose shot struck it
  ch::Vec3 fposcross{0.f};
  ch::Quat frotcross{1.f, 0.f, 0.f, 0.f};
  bool mageon = false;

  Kind kind() const override { return Kind::enemySoldier; }

  void setenemy(ch::SceneObject* tempenemy) override;
  void offenemy() override;
  // One hit, counted by this fighter's damage-source rule (counted) and taken.
  void hit(const Hit& offered) override;
  Hit counted(const Hit& offered);
  // One blow of the hero's sword.
  // The hero's sword (the named method): one hit of the hero's stored strength.
  void pldamage();
  void swordhit(const Hit& blow);
  // Strike events of the attack clips.
  void doneslash();
  void crossbowshot();
  void backfromdeath() override;

  void start() override;
  void onActivation() override;
  void frameStep() override;
  void contactBegin(const ch::ContactInfo& c) override;
  void triggerInside(const ch::ContactInfo& c) override;
  void triggerLeave(const ch::ContactInfo& c) override;
  void particleHit(ch::SceneObject& effect) override;

 private:
  // The hero's gift when this is the horse carrier and the horse is not won yet.
  void giveHorse();
};
