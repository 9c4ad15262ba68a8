#pragma once
// The player's own siege machine, the catapult or the ballista, built at an unlock pad.  It
// stands where it was built until the hero, standing near it, presses its follow button; it
// then rolls after the hero and stops within 3 units.  The buttons float over the machine
// within 5 units of the hero while it stands (fighting or not); in zone 5 the follow button
// shows its hint.
// An enemy soldier or (the catapult only) an enemy outpost within its volume locks it, unless
// it follows a hero who has walked off further than its leash: it turns to face the target
// and fires through its attack clip once aimed within 10 degrees, the catapult a stone lobbed
// in an arc ("catapult", the only weapon that brings outposts down), the ballista a bolt shot
// flat ("ballista").  Each shot is pitched so that it comes down on the target.  While locked
// only its aim turns it: its agent may roll it on until the aim holds, but does not steer its
// facing.
//
// Enemy soldiers lock onto it ("machine"): their blows and bolts are its hits, each costing
// the dmg of the enemy soldier it holds as target.  When its health runs out it stays as a
// wreck, its count key goes down and its pad comes back; paying the pad revives it in place.
//
// Two animation controllers: its own (`animator`, which alone gets "attack") and its crew's
// (`animopt`); both get "walk", "die" and "idle".
#include "combat/combatant.h"

namespace ch {
class Animator;
class ParticleEffect;
class SceneObject;
}  // namespace ch

class unlocker;

class machinePL : public combatant {
  CH_COMPONENT(machinePL)
 public:
  static constexpr float stopDistance = 3.f;    // a following machine halts this near the hero
  static constexpr float buttonDistance = 5.f;  // the buttons show this near the hero
  static constexpr int hintZone = 5;            // the zone whose follow button shows its hint
  static constexpr float leash = 6.f;           // following, it lets a target go when the hero is this far

  ch::SceneObject* unlocker = nullptr;   // the pad that builds this machine
  bool catapult = false;                 // on: catapult; off: ballista
  ch::ParticleEffect* shootp = nullptr;  // the shot ("catapult" or "ballista"), a child
  ch::Animator* animopt = nullptr;       // the crew's controller
  bool follow = false;
  ch::SceneObject* followbtn = nullptr;  // its first child is the zone-5 hint
  ch::SceneObject* unfollowbtn = nullptr;

  Kind kind() const override { return Kind::playerMachine; }

  // The follow and stop-following buttons.
  void followon();
  void unfollow();
  void offenemy() override;
  // Strike event of the attack clip.
  void shoot();
  // One hit, counted by this fighter's damage-source rule (counted) and taken.
  void hit(const Hit& offered) override;
  Hit counted(const Hit& offered);
  // Revival in place when its pad is paid again: full health, tagged again, back where it
  // was built.
  void backfromdeath() override;

  void start() override;
  void frameStep() override;
  void triggerInside(const ch::ContactInfo& c) override;
  void triggerLeave(const ch::ContactInfo& c) override;
  void particleHit(ch::SceneObject& effect) override;

 private:
  ::unlocker* pad() const;
  // Following, and the hero has walked off further than the leash.
  bool leftBehind() const;
  void bothBool(const char* name, bool on);
  void showButtons(float heroDistance);
  void hideButtons();
  // Whether the agent turns the machine along its way (off while locked: the aim turns it).
  void steerFacing(bool on);
  ch::SceneObject* hint() const;
  bool hintDone_ = false;  // stop-following was pressed: the hint has done its work
};
