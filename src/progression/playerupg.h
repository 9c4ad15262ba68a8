#pragma once
// The weapon and armour upgrade panel.  Declared here with what the hero reaches (the panel
// object the upgrade stone opens, one bolt used per crossbow shot); prices and upgrades come
// with the panel itself.
#include "platform/core/component.h"
#include "progress/levelloader.h"

namespace ch {
class SceneObject;
}

class playerUpg : public ch::Component {
  CH_COMPONENT(playerUpg)
 public:
  LevelLoader levelLoader;
  ch::SceneObject* upgrade = nullptr;  // the panel, opened by the upgrade stone
  int boltsUsed = 0;

  // One crossbow bolt used.
  void decbow();
};
