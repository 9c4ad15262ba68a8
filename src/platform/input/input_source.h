#pragma once
// Where a run's input comes from: the device, a script or a replay.  Sampled once at the
// start of each frame; the source keeps the running state, so it carries over when the
// scene is replaced.
#include <cstdint>
#include <string>

#include "platform/input/input_state.h"

namespace ch {

class Scene;

class InputSource {
 public:
  virtual ~InputSource() = default;
  // The input of frame `frame`, which starts at `time` seconds (unscaled) into the run.
  virtual InputState sample(uint64_t frame, double time) = 0;
  // The scene this source now feeds (given when it is set on the scene's input, and again
  // for each scene that replaces it).  A source that looks at the world, as the player bot
  // does, keeps it; the others ignore it.
  virtual void attach(Scene& scene) { (void)scene; }
  // The run is over (the runner calls it once, after the last frame).
  virtual void finish() {}
  // What it is doing now, in a few words, for the developer windows (the bot's goal); empty
  // for sources with nothing to say.
  virtual std::string doing() const { return {}; }
};

}  // namespace ch
