#pragma once
// The kingdom's services on the scene: what components of every subsystem ask for instead of
// finding the hero through the camera rig.  The rig registers itself as it is activated and
// answers for the hero in play (on foot or mounted); anyone may ask, none needs the hero
// folder to.  Empty answers (no rig, the rig gone) read as null.
//
//   if (ch::SceneObject* hero = Kingdom::heroIn(scene())) face(hero->position());
#include "platform/core/engine_system.h"
#include "platform/core/handle.h"

namespace ch {
class Component;
class SceneObject;
}  // namespace ch

class Kingdom : public ch::EngineSystem {
 public:
  using ch::EngineSystem::EngineSystem;

  // The kingdom of `scene`, made on first use.
  static Kingdom& of(ch::Scene& scene);
  // The hero body in play on `scene`; null when no rig has registered or the hero is gone.
  static ch::SceneObject* heroIn(const ch::Scene& scene);

  // The camera rig; `heroOf` reads the rig's hero in play.  A later rig replaces the first.
  using HeroOf = ch::SceneObject* (*)(const ch::Component& rig);
  void setRig(ch::Component& rig, HeroOf heroOf);
  // The rig's component, null once it is gone.
  ch::Component* rig() const { return rig_.get(); }
  // The hero body in play: the one the rig follows.
  ch::SceneObject* hero() const;

 private:
  ch::Handle<ch::Component> rig_;
  HeroOf heroOf_ = nullptr;
};
