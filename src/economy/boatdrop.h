#pragma once
// A landing boat: sails from where it is shown to its landing point at 2 units per second,
// turning to face it on the way, and on landing sets its enemy group ashore and hides its
// first three children (sails and crew).  It sails again on every start; nothing is saved.
#include "platform/core/component.h"

namespace ch {
class SceneObject;
}

class boatdrop : public ch::Component {
  CH_COMPONENT(boatdrop)
 public:
  static constexpr float speed = 2.f;
  static constexpr float turnFactor = 5.f;
  static constexpr int hiddenOnLanding = 3;

  ch::SceneObject* activateEnemy = nullptr;
  ch::SceneObject* targetpos = nullptr;
  bool go = false;

  void start() override;
  void frameStep() override;
};
