#pragma once
// A treasure chest.  The hero's first touch opens it (a bump against its box, or its body
// stepping into the small volume round it, whichever comes first, from any side): the glow plays, the lid opens, its whole
// pool of coin pickups bursts out towards the hero, and the chest vanishes 2 s later.  The
// saved count of opened chests hides every chest numbered below it on later starts.
#include <vector>

#include "platform/core/component.h"
#include "progress/levelloader.h"

namespace ch {
class Animator;
class ParticleEffect;
}  // namespace ch
class coindrop;

class chest : public ch::Component {
  CH_COMPONENT(chest)
 public:
  static constexpr float vanishDelay = 2.f;

  LevelLoader levelLoader;
  ch::ParticleEffect* glow = nullptr;
  int needed = 0;
  ch::Animator* animator = nullptr;
  std::vector<coindrop*> coins;

  // Run only as the delayed call "off".
  void off();
  bool opened() const { return opened_; }

  void start() override;
  void contactBegin(const ch::ContactInfo& c) override;
  void triggerEnter(const ch::ContactInfo& c) override;

 private:
  void open(ch::SceneObject* hero);
  bool opened_ = false;
};
