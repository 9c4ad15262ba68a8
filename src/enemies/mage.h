#pragma once
// The mage companion.  Declared here with what the hero calls when it meets the mage;
// following and fighting come with the mage.
#include "platform/core/component.h"
#include "progress/levelloader.h"

class mage : public ch::Component {
  CH_COMPONENT(mage)
 public:
  LevelLoader levelLoader;
  bool following = false;

  // Starts following the hero.
  void followpl();
};
