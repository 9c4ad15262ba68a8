#pragma once
// The sound card, through SDL2_mixer: effect voices on mixer channels, the two music slots on
// two channels kept for them.  Each clip is handed to the mixer already resampled to the
// card's rate at the pitch asked for (pitches come in steps of 1/32, so a few copies do).
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/audio_device.h"

struct Mix_Chunk;

namespace ch {

class MixerAudioDevice : public AudioDevice {
 public:
  // Opens the default output; throws std::runtime_error saying why when there is none.
  explicit MixerAudioDevice(int effectChannels);
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  bool audible() const override { return true; }
  void prepare(int clipId, const SoundClip& clip) override;
  int start(int clipId, const std::string& name, uint64_t frame, float gain, float pan, float pitch) override;
  void setGain(int handle, float gain, float pan) override;
  void stop(int handle) override;
  void startMusic(int slot, int clipId, const std::string& name, uint64_t frame) override;
  void setMusicGain(int slot, float gain) override;
  void stopMusic(int slot) override;

 private:
  struct Chunk {
    std::vector<int16_t> frames;  // interleaved, the card's channel count
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* chunkFor(int clipId, float pitch);
  // The mixer channel of a handle, or -1 when that voice has ended and its channel moved on.
  int channelOf(int handle) const;

  int rate_ = 44100;
  int channels_ = 2;
  int total_ = 0;
  std::map<int, const SoundClip*> clips_;
  std::map<std::pair<int, int>, std::unique_ptr<Chunk>> chunks_;  // (clip, pitch in 1/32 steps)
  std::vector<unsigned> generation_;                              // per mixer channel: bumped on every start
};

}  // namespace ch
