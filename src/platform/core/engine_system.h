#pragma once
// An engine facility that lives beside a scene (physics world, navigation, animation,
// particles, interface) and is stepped by the scene's loop.  Created on first use
// through Scene::system<T>().
#include <cstdint>

#include "platform/core/frame_profiler.h"

namespace ch {

class Scene;

class EngineSystem {
 public:
  explicit EngineSystem(Scene& scene) : scene_(scene) {}
  virtual ~EngineSystem() = default;
  EngineSystem(const EngineSystem&) = delete;
  EngineSystem& operator=(const EngineSystem&) = delete;

  // Where its time shows in the frame-time graph.
  virtual FramePart framePart() const { return FramePart::Other; }
  // Lower runs first within each hook.
  virtual int order() const { return 0; }
  // At the very start of each frame, before anything runs (input sampling).
  virtual void frameBegin(uint64_t frame, double unscaledTime) {
    (void)frame;
    (void)unscaledTime;
  }
  // After the components' physics steps: simulate, then report contacts.
  virtual void physicsStep(float dt) { (void)dt; }
  // After the components' frame steps, before sequences resume (animation, agents, particles).
  virtual void frameStep(float dt) { (void)dt; }
  // After the late frame steps, before drawing (interface layout, world-space labels).
  virtual void lateFrameStep(float dt) { (void)dt; }
  // Instead of the steps while game time is paused (platform/core/time_control.h), with the
  // real frame time: what must stay live then (the interface's layout and clicks).
  virtual void pausedFrame(float unscaledDt) { (void)unscaledDt; }
  // Once a scene file has been loaded and activated (navigation bake).
  virtual void sceneLoaded() {}

  Scene& scene() const { return scene_; }

 private:
  Scene& scene_;
};

}  // namespace ch
