#pragma once
// The hero's outfit: shows the gear models that the saved upgrade levels and the weapon in
// hand call for, and sets how far the hero reaches.  Armour from the first armour upgrade,
// the better helmet from the second; the shield once one is bought, except while the
// crossbow is in hand.  The sword and the axe reach 3 units, the crossbow 6, and the
// crossbow also switches the hero to shooting bolts.
//
// One on each hero body, next to Player.  The upgrade panel drives the body in play; a body
// that comes into play (mounting, dismounting) dresses itself from the store and takes the
// weapon the HUD shows in hand.
#include "platform/core/component.h"
#include "progress/levelloader.h"

namespace ch {
class SceneObject;
class SphereCollider;
}  // namespace ch

class plcustome : public ch::Component {
  CH_COMPONENT(plcustome)
 public:
  static constexpr float meleeReach = 3.f;
  static constexpr float bowReach = 6.f;

  LevelLoader levelLoader;
  ch::SceneObject* sword = nullptr;
  ch::SceneObject* axe = nullptr;
  ch::SceneObject* bow = nullptr;
  ch::SceneObject* shield = nullptr;
  ch::SceneObject* armor = nullptr;
  ch::SceneObject* helmet1 = nullptr;
  ch::SceneObject* helmet2 = nullptr;
  ch::SphereCollider* range = nullptr;

  // Armour, helmets and shield by the saved levels; only ever shows.
  void customup();
  // The weapon in hand, with its reach and the hero's crossbow flag.
  void swordset();
  void axeset();
  void bowset();

  void start() override;
  void onActivation() override;

 private:
  void hold(bool withSword, bool withAxe, bool withBow);
  // The weapon the HUD shows in hand (the other body may have switched while this one was
  // out of play).
  void takeWeaponInHand();
  bool started_ = false;
};
