/*
 * Turns a sound file into a SoundClip of 16-bit mono samples at the file's own rate.
 * SoundClip::load picks a decoder by file extension; each decoder returns a clip with rate and
 * samples set, and load then checks both and measures the peak. Failures leave as
 * std::runtime_error with the path in front, after the decoder's C buffer has been freed.
 */
#include "platform/audio/sound_clip.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <stb_vorbis.h>

namespace ch {

namespace {

// Folds interleaved 16-bit frames of `channels` channels to mono.
std::vector<int16_t> toMono(const int16_t* data, size_t frames, int channels) {
  std::vector<int16_t> out(frames);
  for (size_t f = 0; f < frames; ++f) {
    int sum = 0;
    for (int c = 0; c < channels; ++c) sum += data[f * channels + c];
    // The sum is an int, so adding 16-bit channels cannot wrap, and the division truncates towards
    // zero: 100 and -103 give -1.
    out[f] = static_cast<int16_t>(sum / channels);
  }
  return out;
}

SoundClip loadWav(const std::string& path) {
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len))
    throw std::runtime_error(path + ": not a WAV file SDL can read (" + SDL_GetError() + ")");
  SDL_AudioCVT cvt;
  // Source and target rate are both spec.freq, so only sample format and channel count change. The
  // result is 0 when the data already is 16-bit mono.
  int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, spec.freq);
  if (built < 0) {
    SDL_FreeWAV(buf);
    throw std::runtime_error(path + ": cannot convert its samples (" + SDL_GetError() + ")");
  }
  // SDL converts in place, so the buffer must hold the largest intermediate size, len * len_mult,
  // not just the input.
  std::vector<Uint8> work(static_cast<size_t>(len) * std::max(1, cvt.len_mult));
  std::memcpy(work.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(len);
  if (built > 0 && SDL_ConvertAudio(&cvt) != 0)
    throw std::runtime_error(path + ": cannot convert its samples (" + SDL_GetError() + ")");
  const int bytes = built > 0 ? cvt.len_cvt : cvt.len;
  SoundClip clip;
  clip.rate = spec.freq;
  // Halving drops an odd last byte: 7 bytes make 3 samples.
  clip.samples.resize(static_cast<size_t>(bytes) / 2);
  std::memcpy(clip.samples.data(), work.data(), clip.samples.size() * 2);
  return clip;
}

SoundClip loadOgg(const std::string& path) {
  int channels = 0, rate = 0;
  short* data = nullptr;
  int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &data);
  if (frames < 0 || !data || channels <= 0) {
    std::free(data);
    throw std::runtime_error(path + ": not an Ogg Vorbis file that can be read");
  }
  SoundClip clip;
  clip.rate = rate;
  clip.samples = toMono(data, static_cast<size_t>(frames), channels);
  std::free(data);
  return clip;
}

}  // namespace

SoundClip SoundClip::load(const std::string& path) {
  auto endsWith = [&](const char* ext) {
    size_t n = std::strlen(ext);
    // The size test comes first, so the pointer never lands before the start of a short path.
    return path.size() >= n && SDL_strcasecmp(path.c_str() + path.size() - n, ext) == 0;
  };
  SoundClip clip;
  if (endsWith(".wav")) clip = loadWav(path);
  else if (endsWith(".ogg")) clip = loadOgg(path);
  else throw std::runtime_error(path + ": sounds are .wav or .ogg files");
  if (clip.samples.empty()) throw std::runtime_error(path + ": holds no samples");
  if (clip.rate < 8000 || clip.rate > 96000)
    throw std::runtime_error(path + ": sample rate " + std::to_string(clip.rate) + " is outside 8000 to 96000");
  int peak = 0;
  for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // Dividing by 32768 maps a sample of -32768 to exactly 1 and 16384 to 0.5. SoundService
  // multiplies this by a voice's gain to work out its load on the mix.
  clip.peak = static_cast<float>(peak) / 32768.f;
  return clip;
}

}  // namespace ch
