#pragma once
// The input that components read: sampled once at the start of each frame from the scene's
// input source (none: nothing is pressed), so every read within a frame agrees.  Reach it
// with scene.system<ch::Input>().  The scene samples it through frameBegin(); create it and
// give it its source before the first frame.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/engine_system.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_source.h"
#include "platform/input/input_state.h"

namespace ch {

class Input : public EngineSystem {
 public:
  explicit Input(Scene& scene) : EngineSystem(scene) {}

  void setSource(std::shared_ptr<InputSource> source) {
    source_ = std::move(source);
    if (source_) source_->attach(scene());
  }
  const std::shared_ptr<InputSource>& source() const { return source_; }
  // Every sampled frame is also written to the recorder (a replay being made).
  void setRecorder(std::shared_ptr<InputRecorder> recorder) { recorder_ = std::move(recorder); }

  // Before every other system: the frame's input is there for all of them.
  int order() const override { return -1000; }
  FramePart framePart() const override { return FramePart::Input; }
  // Called by the scene at the start of each frame (frame: the scene's frame count, the first
  // frame being 1; time: unscaled seconds at the start of the frame).
  void frameBegin(uint64_t frame, double unscaledTime) override { beginFrame(frame, unscaledTime); }
  // Samples the input of frame `frameIndex`, which starts `time` seconds into the run.  Only
  // for driving input without Scene::step(), which already calls it.
  void beginFrame(uint64_t frameIndex, double time);

  const InputState& state() const { return state_; }
  uint64_t frameIndex() const { return frame_; }

  // ---- the primary pointer (mouse button or first touch) ----
  bool pointerPressed() const { return state_.pointerPressed; }
  bool pointerHeld() const { return state_.pointerHeld; }
  bool pointerReleased() const { return state_.pointerReleased; }
  Vec2 pointerPosition() const { return state_.pointerPosition; }
  // Where the pointer went down this frame; the pointer's position on frames without a press.
  Vec2 pointerPressPosition() const { return state_.pointerPressed ? state_.pointerPressPosition : state_.pointerPosition; }
  // ---- touches ----
  int touchCount() const { return static_cast<int>(state_.touches.size()); }
  // Throws std::out_of_range past touchCount().
  const Touch& touch(int index) const;
  // ---- keys ----
  bool keyHeld(const std::string& key) const { return state_.keyHeld(key); }
  bool keyPressed(const std::string& key) const { return state_.keyPressed(key); }
  bool keyReleased(const std::string& key) const { return state_.keyReleased(key); }

 private:
  std::shared_ptr<InputSource> source_;
  std::shared_ptr<InputRecorder> recorder_;
  InputState state_;
  uint64_t frame_ = 0;
};

}  // namespace ch
