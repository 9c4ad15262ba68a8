#pragma once
// Steps every active, enabled Animator of a scene once per frame, after the components'
// frame steps, by the scene's frame time, in the order the animators were activated.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/engine_system.h"

namespace ch {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  using EngineSystem::EngineSystem;
  int order() const override { return 100; }  // after agents and physics-driven systems
  FramePart framePart() const override { return FramePart::Animation; }
  void frameStep(float dt) override;

  void add(Animator& a);
  void remove(Animator& a);
  size_t animatorCount() const { return ids_.size(); }

 private:
  std::vector<uint64_t> ids_;  // component ids: a removed animator is simply not found
};

}  // namespace ch
