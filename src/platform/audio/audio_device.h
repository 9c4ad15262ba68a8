#pragma once
// Where the sound service's voices end up: the sound card (MixerAudioDevice, over SDL2_mixer)
// or nothing at all (NullAudioDevice, which keeps a record of what would have played).
//
// The service decides what plays, how loud and for how long; a device only makes it heard.
// Gains are linear (0..1); pan runs from -1 (left) through 0 to 1 (right).
#include <cstdint>
#include <string>

namespace ch {

struct SoundClip;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // True when something is heard (a sound card is open).
  virtual bool audible() const = 0;
  // Called once per clip before it plays; `clip` outlives the device's use of it.
  virtual void prepare(int clipId, const SoundClip& clip) { (void)clipId, (void)clip; }
  // Starts an effect voice; returns the device's handle for it (any value; -1: could not start).
  // `name` and `frame` are for the record only.
  virtual int start(int clipId, const std::string& name, uint64_t frame, float gain, float pan, float pitch) = 0;
  virtual void setGain(int handle, float gain, float pan) = 0;
  virtual void stop(int handle) = 0;
  // Music: two slots, each looping one clip, whose gains the service cross-fades.
  virtual void startMusic(int slot, int clipId, const std::string& name, uint64_t frame) = 0;
  virtual void setMusicGain(int slot, float gain) = 0;
  virtual void stopMusic(int slot) = 0;
};

}  // namespace ch
