#pragma once
// A tax-paying peasant: strolls about its home area on the navigation mesh, pausing now and
// then.  Each punch by the hero throws three coins from its bag towards the hero and makes it
// run off; the blow that empties the bag sends it running home, where it stays indoors for
// `resettime` seconds and comes out again, running, with a full bag.
//
//   strolling <-> pausing (3 s);  struck -> fleeing;  bag empty -> running home -> indoors
//   (inactive) -> "ResetoN" -> strolling (at a run)
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace ch {
class Animator;
class NavAgent;
class ParticleEffect;
class SceneObject;
}  // namespace ch

class TaxPeasant : public ch::Component {
  CH_COMPONENT(TaxPeasant)
 public:
  static constexpr float searchFactor = 1.2f;
  static constexpr float walkSpeed = 1.5f;
  static constexpr float runSpeed = 2.25f;
  static constexpr float arrival = 0.5f;
  static constexpr float pause = 3.f;
  static constexpr float reactionDelay = 0.1f;
  // Candidates tried for one destination inside the home area before giving up for now.
  static constexpr int homeAreaTries = 30;

  ch::SceneObject* house = nullptr;  // walked to; its animator opens the door
  int resettime = 10;
  float range = 5.f;
  // The radius round its starting point that it keeps to; the scene keeps it inside the
  // kingdom, where the hero chasing it is safe.
  float homearea = 15.f;
  ch::Vec3 target{0.f};
  bool inattack = false;
  ch::Animator* animator = nullptr;
  ch::NavAgent* agent = nullptr;
  bool checkagain = false;
  ch::Animator* baganim = nullptr;
  int hitnum = 3;
  int fhit = 3;
  std::vector<ch::SceneObject*> coins;  // the coin pickups, three per paying blow
  ch::ObjectHandle player;              // who struck it last; its coins fly there
  int coinnum = 0;
  ch::ParticleEffect* emptyfx = nullptr;
  ch::ParticleEffect* hitfx = nullptr;
  ch::Vec3 fps{0.f};
  bool gohouse = false;

  // One punch.
  void damage();
  void FindRandomPointOnNavMesh();
  void FindHouse();
  void ResetoN();
  void checkagainfalse();

  void start() override;
  void frameStep() override;

 private:
  void setGait(bool run);
};
