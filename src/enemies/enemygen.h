#pragma once
// An enemy spawner: sends its groups of enemy soldiers and siege machines one after another,
// `gentime` seconds apart, and never while a group still has a standing enemy soldier (it
// looks again every 10 seconds).  A group is activated the first time it is sent and its
// members are revived in place afterwards; nothing is created.  The zone controller switches
// spawners on and off; the chain of steps starts once, on the spawner's start.
#include <vector>

#include "platform/core/component.h"

namespace ch {
class SceneObject;
}

class enemygen : public ch::Component {
  CH_COMPONENT(enemygen)
 public:
  static constexpr float retryDelay = 10.f;

  float gentime = 30.f;
  std::vector<ch::SceneObject*> enemies;
  int enemynum = 0;

  // One spawner step (the delayed call "checktogen").
  void checktogen();

  void start() override;

  // A soldier of `group` still stands: an Enemy on an active object among the group and its
  // descendants (one in its death animation counts).  Machines never count.
  static bool standing(const ch::SceneObject& group);
};
