#pragma once
// The gold mine's till: one coin each time the scene calls addcoin() (an event of the mine's
// working animation, which so sets the income rate).
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "progress/levelloader.h"

class resources;

class mine : public ch::Component {
  CH_COMPONENT(mine)
 public:
  LevelLoader levelLoader;
  ch::Handle<::resources> resources;

  void addcoin();
  void start() override;
};
