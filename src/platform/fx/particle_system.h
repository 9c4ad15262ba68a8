#pragma once
// Steps every active, enabled ParticleEffect of a scene once per frame, after the
// components' frame steps, then delivers the frame's particle hits: in the order the
// effects were activated and, within an effect, the order its particles were emitted; only
// to struck objects that are still active, to each of their enabled components.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/engine_system.h"

namespace ch {

class ParticleEffect;

class ParticleSystem : public EngineSystem {
 public:
  using EngineSystem::EngineSystem;
  int order() const override { return 110; }
  FramePart framePart() const override { return FramePart::Particles; }
  void frameStep(float dt) override;

  void add(ParticleEffect& e);
  void remove(ParticleEffect& e);
  size_t effectCount() const { return ids_.size(); }

 private:
  std::vector<uint64_t> ids_;
};

}  // namespace ch
