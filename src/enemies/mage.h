#pragma once
// The mage companion.  Found as a captive: its captors (the `enemies` group) surround it and
// attack it while it stands casting; nothing harms it.  The hero rescues it by walking into
// its volume (tagged "mage"): the rescue is saved under "mage", the mage stops casting and
// follows the hero, halting within 3 units.  On every later start a saved rescue removes the
// captive scene: the mage and its captors are switched off as they come into play.
#include "combat/giveway.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "progress/levelloader.h"

namespace ch {
class Animator;
class NavAgent;
class ParticleEffect;
class SceneObject;
}  // namespace ch

class mage : public ch::Component {
  CH_COMPONENT(mage)
 public:
  static constexpr float stopDistance = 3.f;

  LevelLoader levelLoader;
  ch::Animator* animator = nullptr;
  ch::NavAgent* agent = nullptr;
  ch::ParticleEffect* magicvfx = nullptr;
  bool folpl = false;
  ch::SceneObject* enemies = nullptr;

  // Starts following the hero (the rescue).
  void followpl();
  // Strike event of the cast clip: the spell effect.
  void magic();

  void start() override;
  void onActivation() override;
  void frameStep() override;

 private:
  ch::SceneObject* hero() const;
  GiveWay way_;
};
