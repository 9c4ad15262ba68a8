#pragma once
// A soldier of the player's army: a posted guard, infantry, an archer or cavalry (one kind
// flag each).  A guard walks a beat 3 units either side of its post along the world z axis;
// any soldier follows the hero when the army is called (playerUI.follow), keeping a little way
// off and stepping out of his way (combat/giveway.h), and locks onto the
// first enemy soldier or enemy siege machine its trigger volume reports, chases it and
// strikes (archers shoot from 6 units).  It falls, is deactivated 3 s later and lowers its
// kind's hired count; the army panel brings it back when hired again.  The hero feeds a
// wounded soldier a fish by walking into it.
//
// The kind's level adds to health and damage.  The bonus is always added to the figures the
// scene gives the soldier, so a soldier shows the same figures however often it is activated
// and revived; a level bought in between shows on its next activation.
#include "combat/combatant.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace ch {
class ParticleEffect;
class SceneObject;
}  // namespace ch
class machine;
class outpost;
class resources;

class Guard : public combatant {
  CH_COMPONENT(Guard)
 public:
  static constexpr float meleeReach = 1.5f;
  static constexpr float bowReach = 6.f;
  static constexpr float strikeReach = 2.f;  // a blow lands only this close
  static constexpr float beatHalf = 3.f;     // beat points: post +- 3 on world z
  static constexpr float beatArrival = 0.5f;
  static constexpr float followNear = 3.f;  // a follower stops this close to the hero
  static constexpr float markerTime = 10.f;
  static constexpr float barTime = 1.f;  // the bar shows this long after a meal
  static constexpr float offDelay = 3.f;
  static constexpr float feedBelow = 0.75f;
  static constexpr float dmgPerLevel = 0.2f;

  // From combatant: levelLoader, tempEnemy, closecombat, dead, hp, fhp, dmg, hpslider,
  // impact, animator, agent, fpos.
  bool crossbow = false;
  bool guardman = false;
  bool infantry = false;
  bool cavalry = false;
  ch::ParticleEffect* crossbowshoot = nullptr;
  ch::SceneObject* offscreen = nullptr;
  ch::ParticleEffect* appear = nullptr;
  bool post = false;
  bool follow = false;
  ch::SceneObject* postpos = nullptr;
  ch::Handle<::machine> machine;
  ch::Handle<::outpost> outpost;
  ch::Vec3 fposcross{0.f};
  ch::Quat frotcross{1.f, 0.f, 0.f, 0.f};
  ch::SceneObject* needfish = nullptr;
  ch::Handle<::resources> resources;

  Kind kind() const override { return Kind::soldier; }

  void followon();
  void followoff();
  // Locks onto an attacker it was not fighting (a crossbow enemy's shot, a siege machine).
  void setenemy(ch::SceneObject* tempenemy) override;
  void offenemy() override;
  // One hit, counted by this fighter's damage-source rule (counted) and taken.
  void hit(const Hit& offered) override;
  Hit counted(const Hit& offered);
  void doneslash();
  void crossbowshot();
  void offindic();
  void offHP();
  void backfromdeath() override;

  // The beat points of a guard (its post +- 3 on world z); the soldier's place without a post.
  ch::Vec3 frontPoint() const;
  ch::Vec3 backPoint() const;
  // The level of this soldier's kind, read from the store; 1 with no kind flag.
  int kindLevel();
  // The figures the scene gave it, before any level bonus.
  float baseHp() const { return basehp_; }
  float baseDmg() const { return basedmg_; }

  void onActivation() override;
  void start() override;
  void frameStep() override;
  void contactBegin(const ch::ContactInfo& c) override;
  void triggerInside(const ch::ContactInfo& c) override;
  void triggerLeave(const ch::ContactInfo& c) override;
  void particleHit(ch::SceneObject& effect) override;

 private:
  // The lock with a soldier's extras: off the beat, the combat marker for 10 s.
  void engage();
  // Drops the target, "run" and "attack" off; a guard goes back to its beat.
  void letGo(bool hideMarker);
  void toBeat();
  void setMotion(bool run, bool attack, bool walk);
  void resume();
  void goTo(const ch::Vec3& p);
  bool based_ = false;
  float basehp_ = 0.f;
  float basedmg_ = 0.f;
};
