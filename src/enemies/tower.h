#pragma once
// A defence tower, one of three built at their own unlock pads and numbered 0, 1 and 2.  It
// carries the soldiers' tag ("Guard"), so enemy soldiers and siege machines attack it as they
// attack soldiers.  It locks onto the first enemy soldier or enemy siege machine its volume
// reports, turns its crossbow part towards it and shoots its bolt ("tballista") at most every
// 2 s once aimed within 10 degrees, but never at an enemy within 2.5 units (at its foot).  Any
// enemy leaving the volume frees it.  When its health runs out it collapses and stays as a
// wreck that neither locks nor shoots; its pad comes back (when its key was 1) and paying it
// again revives the tower in place.
//
// The animation controller runs only for the collapse and after a revival: it is switched
// off one second after start.
#include "combat/combatant.h"
#include "platform/core/handle.h"

namespace ch {
class ParticleEffect;
class SceneObject;
}  // namespace ch
class machine;

class tower : public combatant {
  CH_COMPONENT(tower)
 public:
  // Nearer than this a target is neither aimed at nor shot.
  static constexpr float minRange = 2.5f;

  ch::SceneObject* unlocker = nullptr;        // the pad that builds this tower
  int towernum = 0;                           // 0, 1, 2: the key "tower1", "tower2", "tower3"
  ch::SceneObject* crossbow = nullptr;        // the turning part that aims
  ch::ParticleEffect* impactdeath = nullptr;  // played at the collapse
  int outposthit = 0;                         // not used by the tower
  bool& attack = closecombat;                 // locked onto tempEnemy
  ch::ParticleEffect* shoot = nullptr;        // the bolt ("tballista"), a child of the tower
  float shoottime = 0.f;                      // game time of the last shot
  ch::Handle<::machine> machine;              // the last enemy siege machine whose shot struck it

  tower() { hp = fhp = 20.f; }
  Kind kind() const override { return Kind::tower; }

  // Delayed call 1 s after start: the controller rests until the collapse.
  void OFFanim();
  void offenemy() override;
  // One hit, counted by this fighter's damage-source rule (counted) and taken.
  void hit(const Hit& offered) override;
  Hit counted(const Hit& offered);
  // Revival in place when its pad is paid again: full health, tagged as a soldier again.
  void backfromdeath() override;

  void start() override;
  void frameStep() override;
  void triggerInside(const ch::ContactInfo& c) override;
  void triggerLeave(const ch::ContactInfo& c) override;
  void particleHit(ch::SceneObject& effect) override;

 private:
  // The collapse: the wreck stays, its key goes to 0 and its pad comes back when it was 1.
  void collapse();
};
