/*
 * Turns gain, pan and pitch into whole-number mixer settings and resampled clips, and mixes voices
 * offline with them. mixVoices() resamples each clip, scales it by volume and panning, and adds it
 * into wide sums that are measured at the end but not clamped.
 */
#include "platform/audio/mixdown.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/sound_clip.h"

namespace ch {

// A gain of 0.5 gives 64 and 0.999 gives 127; gains outside 0..1 end at 0 or 128.
int mixerVolume(float gain) { return std::clamp(static_cast<int>(std::floor(gain * 128.f)), 0, 128); }

void mixerPanning(float pan, uint8_t& left, uint8_t& right) {
  pan = std::clamp(pan, -1.f, 1.f);
  // A pan of 0.5 gives left 127 and right 255.
  left = static_cast<uint8_t>(std::floor(255.f * std::min(1.f, 1.f - pan)));
  right = static_cast<uint8_t>(std::floor(255.f * std::min(1.f, 1.f + pan)));
}

std::vector<int16_t> resampleClip(const SoundClip& clip, int rate, float pitch) {
  const double step = static_cast<double>(clip.rate) * pitch / rate;  // source samples per output sample
  const size_t n = clip.samples.size();
  // Five samples at step 0.5 give floor(4 / 0.5) + 1 = 9 outputs, the last falling exactly on the
  // final sample.
  const size_t outLen = std::max<size_t>(1, static_cast<size_t>(std::floor((n - 1) / step)) + 1);
  std::vector<int16_t> out(outLen);
  for (size_t i = 0; i < outLen; ++i) {
    double at = i * step;
    size_t a = std::min(n - 1, static_cast<size_t>(at));
    size_t b = std::min(n - 1, a + 1);
    double t = at - static_cast<double>(a);
    out[i] = static_cast<int16_t>(std::lround(clip.samples[a] * (1 - t) + clip.samples[b] * t));
  }
  return out;
}

MixResult mixVoices(const std::vector<MixVoice>& voices, int64_t frames, int rate) {
  MixResult r;
  r.left.assign(static_cast<size_t>(frames), 0);
  r.right.assign(static_cast<size_t>(frames), 0);
  for (const MixVoice& v : voices) {
    if (!v.clip) continue;
    const std::vector<int16_t> s = resampleClip(*v.clip, rate, v.pitch);
    const int vol = mixerVolume(v.gain);
    uint8_t pl, pr;
    mixerPanning(v.pan, pl, pr);
    for (size_t i = 0; i < s.size(); ++i) {
      int64_t at = v.offset + static_cast<int64_t>(i);
      // Samples outside the buffer are dropped, so a negative offset begins the voice partway
      // through its clip.
      if (at < 0 || at >= frames) continue;
      // Volume first, then panning, each an integer scale as the mixer applies them.
      int32_t x = s[i] * vol / 128;
      // A sample of 1000 at volume 64 becomes 500, and a left factor of 127 makes that 249.
      r.left[static_cast<size_t>(at)] += x * pl / 255;
      r.right[static_cast<size_t>(at)] += x * pr / 255;
    }
  }
  for (int64_t i = 0; i < frames; ++i)
    for (int32_t x : {r.left[static_cast<size_t>(i)], r.right[static_cast<size_t>(i)]}) {
      r.peak = std::max(r.peak, std::abs(x));
      if (x > 32767 || x < -32768) ++r.clipped;
    }
  return r;
}

}  // namespace ch
