#pragma once
// A harvestable rock: four hits break it, each playing the next stage; a hero's hit also
// throws out three stone pickups.  A broken rock grows back after 45 s (10 s when a miner
// broke it).  Broken, it is rubble the hero can walk onto until it grows back.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace ch {
class Animator;
class SceneObject;
}  // namespace ch

class Rock : public ch::Component {
  CH_COMPONENT(Rock)
 public:
  static constexpr float heroRebirth = 45.f;
  static constexpr float minerRebirth = 10.f;

  int cutnum = 4;
  ch::Animator* animator = nullptr;
  std::vector<ch::SceneObject*> rocks;  // the pool of stone pickups, children of the rock
  ch::ObjectHandle player;              // where the pickups fly; set by the hero
  int rocknum = 0;

  void cut();    // a hit by the hero
  void cutwc();  // a hit by a miner
  void rebirth();

  void start() override;

 private:
  void wearDown(float rebirthDelay);
};
