#pragma once
// The shared state and steps of every fighter that holds a target, takes hits, falls and is
// revived in place: soldiers, enemy soldiers, siege machines of both sides and towers.  Each
// fighter keeps its own rules (which tags it engages, its order of damage sources, its
// extras) and builds them from these pieces.  The hero has its own component (`Player`) and
// is told apart from the others by that.
//
//   free --lock()--> locked --release()/offenemy()--> free
//   locked or free --fall()--> fallen ("Untagged", thisoff in 3 s) --> inactive
//   fallen or inactive --revive()--> free, at fpos, full health
#include <initializer_list>

#include "combat/giveway.h"
#include "combat/mortal.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "progress/levelloader.h"

namespace ch {
class Animator;
class NavAgent;
class ParticleEffect;
class SceneObject;
class Slider;
}  // namespace ch
class Player;

class combatant : public mortal {
 public:
  // Who a fighter is, for the receivers' damage orders and the strike code.
  enum class Kind { soldier, tower, enemySoldier, enemyMachine, playerMachine };

  // Seconds from the fall to the deactivation (thisoff).
  static constexpr float offDelay = 3.f;

  LevelLoader levelLoader;
  ch::ObjectHandle tempEnemy;  // the opponent held, or none
  bool closecombat = false;    // locked onto tempEnemy
  // hp, fhp (recorded from hp on start), dead and hpslider are mortal's.
  float dmg = 1.f;                       // what a fighter loses per hit while this one counts as its attacker
  ch::ParticleEffect* impact = nullptr;  // played on each hit
  ch::Animator* animator = nullptr;
  ch::NavAgent* agent = nullptr;
  ch::Vec3 fpos{0.f};  // local position on start; revival returns here

  virtual Kind kind() const = 0;

  // One hit that comes with nothing but the receiver's own rule (the named method strike
  // events and scene wiring call); the strike code passes its Hit to hit().
  void damage() { hit(Hit{}); }
  // Takes `tempenemy` as target: set, locked, bar shown.
  virtual void setenemy(ch::SceneObject* tempenemy);
  // Releases the target: none, unlocked, bar hidden, "attack" off.
  virtual void offenemy();
  // Revival in place.
  virtual void backfromdeath() = 0;
  // The delayed call after the fall: deactivates the fighter.
  void thisoff();

  // ---- who is who ----
  // The fighter of kind `k` on `o`, or null.
  static combatant* of(const ch::SceneObject* o, Kind k);
  // The hero's component on `o`, or null.
  static Player* heroOn(const ch::SceneObject* o);
  // Fallen: the hero or any fighter on `o` whose dead flag is set.
  static bool isDown(const ch::SceneObject* o);
  // The hero body in play (the camera rig's target).
  ch::SceneObject* heroBody() const;
  Player* hero() const;
  bool targetIsHero() const { return heroOn(tempEnemy) != nullptr; }
  combatant* targetOf(Kind k) const { return of(tempEnemy, k); }

  // ---- the target lock ----
  // Takes `other` when free (closecombat off) and alive; false when the lock holds or the
  // fighter is down.
  bool lock(ch::SceneObject* other);
  // tempEnemy none, closecombat off, bar hidden ("attack" left as it is).
  void release();
  // One frame's turn towards the target, about the vertical axis.
  void turnToTarget();
  // A siege machine's aim, one frame: turns towards the target; aimed within 10 degrees it
  // halts and attacks, otherwise "attack" goes off.  True when aimed.
  bool aimBody();
  // Straight-line distance to the target (height included); infinity without one.
  float targetDistance() const;
  // A target taken out of the scene while held (its handle reads empty) is let go the way
  // the fighter lets go of any target; true when that happened.  First in every frame step.
  bool dropRemovedTarget();
  // The frame-step release test: the target is the fallen hero (when `hero`), a fallen
  // fighter of one of `kinds`, or else its object is inactive.
  bool targetGone(bool hero, std::initializer_list<Kind> kinds) const;

  // ---- hits ----
  // The hero's stored strength, loaded now.
  float heroStrength();
  // The last step of the damage-source rule: `offered` counted as coming from the held
  // opponent, at the dmg of the first of `order` found on it; from nobody, for nothing, when
  // none is there.
  Hit fromTarget(const Hit& offered, std::initializer_list<Kind> order) const;
  // `offered` counted as coming from `source` (a remembered machine or outpost) at its `dmg`.
  static Hit from(const Hit& offered, float dmg, ch::SceneObject& source) { return Hit{dmg, &source, offered.tag}; }
  void playImpact();
  // Shows the hero's damage number for `strength` 2 units above this fighter.
  void showDamageNumber(float strength);

  // ---- fall and revival ----
  // The common steps of the fall: bar hidden, dead, "Untagged", agent stopped, thisoff in 3 s
  // (a wreck that stays where it fell until its pad rebuilds it is not switched off).
  // The fighter plays its own death animation.
  void fall(bool wreck = false);
  // The common steps of revival: back to fpos (unless it stays where it is), full health,
  // alive, agent resumed, `tag` restored, `startState` played, active, target released, bar
  // hidden and set to hp / fhp.
  void revive(const char* tag, const char* startState, bool moveBack = true);

  // ---- moving ----
  // Agent resumed at `speed` towards `point`.
  void walkTo(const ch::Vec3& point, float speed);
  // Agent stopped where it is (keeps its destination).
  void halt();
  // One frame of following the hero (giveway.h): out of his way when he walks at it, else
  // after him until within `near`.  True while it moves.
  bool followHero(float near);
  // One frame of a fighter standing free: out of the hero's way when he walks at it, and
  // still again once clear.  True while it steps aside.
  bool giveWay();
  bool steppingAside() const { return steppingAside_; }
  void setAttack(bool on);
  void setAnimBool(const char* name, bool on);
  // The same bool on the own controller and on `crew` (a siege machine's crew).
  void setAnimBool(const char* name, bool on, ch::Animator* crew);

 protected:
  // On start: fpos, fhp, own animator and agent (when not set in the scene), the camera rig.
  void recordStart();

 private:
  GiveWay way_;
  bool steppingAside_ = false;
};
