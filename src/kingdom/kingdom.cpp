/*
 * Holds a handle to the camera rig and a function that reads the hero from it, so hero() asks the
 * rig afresh on each call.
 */
#include "kingdom/kingdom.h"

#include "platform/core/scene.h"

Kingdom& Kingdom::of(ch::Scene& scene) { return scene.system<Kingdom>(); }

ch::SceneObject* Kingdom::heroIn(const ch::Scene& scene) {
  const Kingdom* k = scene.findSystem<Kingdom>();
  return k ? k->hero() : nullptr;
}

void Kingdom::setRig(ch::Component& rig, HeroOf heroOf) {
  rig_ = &rig;
  heroOf_ = heroOf;
}

ch::SceneObject* Kingdom::hero() const {
  const ch::Component* rig = rig_.get();
  return rig && heroOf_ ? heroOf_(*rig) : nullptr;
}
