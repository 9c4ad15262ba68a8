/*
 * Records sounds instead of playing them. start() writes each voice both to a lasting history,
 * which count() searches, and to a table of current voices that setGain() and stop() change by
 * handle.
 */
#include "platform/audio/null_audio_device.h"

#include <algorithm>

namespace ch {

int NullAudioDevice::start(int, const std::string& name, uint64_t frame, float gain, float pan, float pitch) {
  Played p{name, frame, gain, pan, pitch};
  played_.push_back(p);
  // A separate copy, so later gain changes leave the history showing the values at the start.
  sounding_[next_] = p;
  return next_++;
}

void NullAudioDevice::setGain(int handle, float gain, float pan) {
  auto it = sounding_.find(handle);
  if (it == sounding_.end()) return;
  it->second.gain = gain;
  it->second.pan = pan;
}

void NullAudioDevice::stop(int handle) { sounding_.erase(handle); }

// Begins at zero gain, as the mixer device does.
void NullAudioDevice::startMusic(int slot, int, const std::string& name, uint64_t) { music_[slot & 1] = {name, 0.f}; }

void NullAudioDevice::setMusicGain(int slot, float gain) { music_[slot & 1].gain = gain; }

void NullAudioDevice::stopMusic(int slot) { music_[slot & 1] = {}; }

int NullAudioDevice::count(const std::string& name) const {
  return static_cast<int>(std::count_if(played_.begin(), played_.end(), [&](const Played& p) { return p.name == name; }));
}

}  // namespace ch
