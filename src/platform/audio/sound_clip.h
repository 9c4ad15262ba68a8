#pragma once
// A sound's samples in memory: 16-bit mono at the file's own rate.  WAV files are read with
// SDL, Ogg Vorbis files with stb_vorbis; stereo files are folded to mono.
#include <cstdint>
#include <string>
#include <vector>

namespace ch {

struct SoundClip {
  int rate = 22050;
  std::vector<int16_t> samples;
  float peak = 0.f;  // the largest |sample| as a fraction of full scale

  double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
  // Throws std::runtime_error naming the file and what is wrong with it.
  static SoundClip load(const std::string& path);
};

}  // namespace ch
