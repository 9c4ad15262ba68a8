/*
 * Plays voices through SDL2_mixer, giving it clips already resampled to the output rate.
 * chunkFor() builds and caches one chunk per clip and pitch step, so a clip must go through
 * prepare() before start() or startMusic() can find it. Effects are addressed by handles that
 * channelOf() checks against the channel's current start count, while music slots map straight to
 * the two reserved channels.
 */
#include "platform/audio/mixer_audio_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/audio/mixdown.h"
#include "platform/audio/sound_clip.h"

namespace ch {

namespace {
constexpr int kMusicSlots = 2;  // mixer channels 0 and 1
// A handle is the channel and that channel's start count, so a voice that has ended cannot
// stop or turn down whatever plays on its channel next.
constexpr int kChannelBits = 8;
}  // namespace

MixerAudioDevice::MixerAudioDevice(int effectChannels) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(std::string("no sound output (") + SDL_GetError() + ")");
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::string why = Mix_GetError();
    // A constructor that throws gets no destructor call, so each failure path undoes what was
    // opened before it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("no sound output (" + why + ")");
  }
  Uint16 format = 0;
  Mix_QuerySpec(&rate_, &format, &channels_);
  if (format != AUDIO_S16SYS || channels_ < 1) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("the sound output does not take 16-bit samples");
  }
  total_ = Mix_AllocateChannels(kMusicSlots + effectChannels);
  // Keeps the automatic channel choice in start() away from the music channels.
  Mix_ReserveChannels(kMusicSlots);
  generation_.assign(static_cast<size_t>(total_), 0);
}

MixerAudioDevice::~MixerAudioDevice() {
  // Playback stops before the chunks go, since the mixer reads their sample memory while a channel
  // plays.
  Mix_HaltChannel(-1);
  for (auto& [key, c] : chunks_) Mix_FreeChunk(c->chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioDevice::prepare(int clipId, const SoundClip& clip) {
  // Only the pointer is kept, because other pitches are resampled from the clip later. The
  // normal-pitch chunk is built now, ahead of the first play.
  clips_[clipId] = &clip;
  chunkFor(clipId, 1.f);
}

Mix_Chunk* MixerAudioDevice::chunkFor(int clipId, float pitch) {
  auto clip = clips_.find(clipId);
  if (clip == clips_.end()) return nullptr;
  // A pitch of 1.02 rounds to step 33 and plays at 33/32 = 1.03125, so nearby pitches share a
  // chunk.
  const int step = static_cast<int>(std::lround(pitch * 32.f));
  auto key = std::make_pair(clipId, step);
  auto it = chunks_.find(key);
  if (it != chunks_.end()) return it->second->chunk;
  auto c = std::make_unique<Chunk>();
  std::vector<int16_t> mono = resampleClip(*clip->second, rate_, step / 32.f);
  c->frames.resize(mono.size() * static_cast<size_t>(channels_));
  for (size_t i = 0; i < mono.size(); ++i)
    for (int k = 0; k < channels_; ++k) c->frames[i * channels_ + k] = mono[i];
  // The mixer gets a pointer into frames, not a copy, so that vector must neither change size nor
  // go before the chunk. The length is in bytes, two per sample.
  c->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->frames.data()), static_cast<Uint32>(c->frames.size() * 2));
  if (!c->chunk) return nullptr;
  Mix_Chunk* out = c->chunk;
  chunks_.emplace(key, std::move(c));
  return out;
}

int MixerAudioDevice::channelOf(int handle) const {
  // Lets callers pass on the -1 of a failed start() without harm.
  if (handle < 0) return -1;
  int channel = handle & ((1 << kChannelBits) - 1);
  unsigned gen = static_cast<unsigned>(handle) >> kChannelBits;
  if (channel >= total_ || (generation_[static_cast<size_t>(channel)] & 0x7fffff) != gen) return -1;
  return channel;
}

int MixerAudioDevice::start(int clipId, const std::string&, uint64_t, float gain, float pan, float pitch) {
  Mix_Chunk* chunk = chunkFor(clipId, pitch);
  if (!chunk) return -1;
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0 || channel >= total_) return -1;
  // The count is cut to 23 bits so that, with 8 channel bits below it, the handle stays
  // non-negative. Start 5 on channel 3 gives 5 * 256 + 3 = 1283.
  unsigned gen = ++generation_[static_cast<size_t>(channel)] & 0x7fffff;
  int handle = static_cast<int>(gen << kChannelBits) | channel;
  setGain(handle, gain, pan);
  return handle;
}

void MixerAudioDevice::setGain(int handle, float gain, float pan) {
  int channel = channelOf(handle);
  if (channel < 0) return;
  Mix_Volume(channel, mixerVolume(gain));
  uint8_t l, r;
  mixerPanning(pan, l, r);
  Mix_SetPanning(channel, l, r);
}

void MixerAudioDevice::stop(int handle) {
  int channel = channelOf(handle);
  if (channel >= 0) Mix_HaltChannel(channel);
}

void MixerAudioDevice::startMusic(int slot, int clipId, const std::string&, uint64_t) {
  Mix_Chunk* chunk = chunkFor(clipId, 1.f);
  if (!chunk) return;
  // Silenced before it starts, so the music is not heard until setMusicGain() raises it.
  Mix_Volume(slot & 1, 0);
  Mix_PlayChannel(slot & 1, chunk, -1);
}

void MixerAudioDevice::setMusicGain(int slot, float gain) { Mix_Volume(slot & 1, mixerVolume(gain)); }

void MixerAudioDevice::stopMusic(int slot) { Mix_HaltChannel(slot & 1); }

}  // namespace ch
