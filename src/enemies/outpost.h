#pragma once
// An enemy outpost.  Declared here with the damage its shots deal the hero; its stages and
// shooting come with the outposts.
#include "platform/core/component.h"
#include "progress/levelloader.h"

class outpost : public ch::Component {
  CH_COMPONENT(outpost)
 public:
  LevelLoader levelLoader;
  float dmg = 2.f;
};
