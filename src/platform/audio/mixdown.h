#pragma once
// How a voice's gain and pan become the mixer's whole-number settings, and an offline mix of
// voices into a buffer with the same arithmetic (the sound card's mix, reproduced for tests
// and for checking that the loudest moments stay below full scale).
#include <cstdint>
#include <vector>

namespace ch {

struct SoundClip;

// SDL_mixer's channel volume (0..128) for a gain; rounded down, so the mix never exceeds the
// gain the service asked for.
int mixerVolume(float gain);
// The left and right channel factors (0..255 each) for a pan: the far side falls off, the
// near side stays at full.
void mixerPanning(float pan, uint8_t& left, uint8_t& right);

struct MixVoice {
  const SoundClip* clip = nullptr;
  float gain = 1.f;
  float pan = 0.f;
  float pitch = 1.f;
  int64_t offset = 0;  // the output frame the clip's first sample lands on
};

struct MixResult {
  std::vector<int32_t> left, right;  // unclamped sums, 16-bit full scale
  int32_t peak = 0;                  // the largest |sample|
  int64_t clipped = 0;               // samples beyond the 16-bit range
};

// Mixes `voices` into `frames` stereo frames at `rate`, resampling each clip by its rate
// and pitch as the mixer does.
MixResult mixVoices(const std::vector<MixVoice>& voices, int64_t frames, int rate);

// A clip resampled (linear interpolation) to play at `rate` with `pitch`: the samples the
// sound card is handed.
std::vector<int16_t> resampleClip(const SoundClip& clip, int rate, float pitch);

}  // namespace ch
