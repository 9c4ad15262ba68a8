#pragma once
// The device of headless runs and tests: nothing is heard, and every start is written down
// (what, in which frame, how loud, where) so tests can check what a player would hear.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace ch {

class NullAudioDevice : public AudioDevice {
 public:
  struct Played {
    std::string name;
    uint64_t frame = 0;
    float gain = 0.f;
    float pan = 0.f;
    float pitch = 1.f;
  };
  struct Music {
    std::string name;  // empty: the slot is silent
    float gain = 0.f;
  };

  bool audible() const override { return false; }
  int start(int clipId, const std::string& name, uint64_t frame, float gain, float pan, float pitch) override;
  void setGain(int handle, float gain, float pan) override;
  void stop(int handle) override;
  void startMusic(int slot, int clipId, const std::string& name, uint64_t frame) override;
  void setMusicGain(int slot, float gain) override;
  void stopMusic(int slot) override;

  // Every effect started, in order.
  const std::vector<Played>& played() const { return played_; }
  // How many starts of `name` there were.
  int count(const std::string& name) const;
  void clear() { played_.clear(); }
  // Voices started and not stopped, by handle, with their gain now.
  const std::map<int, Played>& sounding() const { return sounding_; }
  const Music& music(int slot) const { return music_[slot & 1]; }

 private:
  std::vector<Played> played_;
  std::map<int, Played> sounding_;
  Music music_[2];
  int next_ = 1;
};

}  // namespace ch
