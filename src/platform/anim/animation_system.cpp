#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/scene.h"

namespace ch {

void AnimationSystem::frameStep(float dt) {
  // Over a copy: an event may activate or deactivate other animators.
  const std::vector<uint64_t> ids = ids_;
  for (uint64_t id : ids) {
    auto* a = componentCast<Animator>(scene().componentById(id));
    if (a && a->isActiveAndEnabled()) a->advance(dt);
  }
}

void AnimationSystem::add(Animator& a) {
  if (std::find(ids_.begin(), ids_.end(), a.id()) == ids_.end()) ids_.push_back(a.id());
}

void AnimationSystem::remove(Animator& a) { std::erase(ids_, a.id()); }

}  // namespace ch
