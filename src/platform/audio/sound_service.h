#pragma once
// The run's sound: effects by name, music, and the player's volume settings.  A service on
// the runtime (runtime.service<SoundService>()); scenes reach it through their AudioSystem,
// which tells it where the listener is and how time passes.
//
// Effects.  play() looks the sound up in assets/sounds/<name>.json (read and checked once),
// picks a pitch in its range, sets its volume from the definition, the effects setting and
// the distance from the listener, and its pan from where it lies to the listener's right.
// A sound started again within its minGap does not start.  Voices are capped per sound
// (the definition's "voices": the oldest of that sound gives way) and in all (kMaxVoices:
// the quietest gives way).  A voice ends when its clip has played through.
//
// Headroom.  Every voice and the music are turned down together whenever the sum of their
// peak levels (clip peak x gain) would pass full scale, and come back up slowly once there
// is room: however many voices sound at once, their mix cannot clip.
//
// Music.  playMusic() cross-fades from whatever plays to the named loop.
//
// Mute silences everything and starts nothing (not even in the null device's record).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/definition_files.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_definition.h"
#include "platform/core/math.h"
#include "platform/core/random.h"

namespace ch {

class SoundService {
 public:
  static constexpr int kMaxVoices = 24;

  // On a NullAudioDevice: nothing is heard, everything is recorded.
  SoundService();
  explicit SoundService(std::unique_ptr<AudioDevice> device);
  ~SoundService();
  SoundService(const SoundService&) = delete;
  SoundService& operator=(const SoundService&) = delete;

  AudioDevice& device() { return *device_; }
  // Folders searched for definitions before assets/sounds/ (test fixtures).
  void addSearchDir(const std::string& dir) { files_.addSearchDir(dir); }
  // The definition `name`, its clip read; throws std::runtime_error naming the file and the
  // fault.
  const SoundDefinition& definition(const std::string& name);
  // Its samples, read once (the same throws as definition()).
  const SoundClip& clip(const std::string& name);
  // Reads and checks every definition in assets/sounds/ (a scene's first load), so a broken
  // one stops the game at start rather than when it first plays.
  void loadAll();

  // ---- effects ----
  // Starts `name` at `at` (nullptr: not placed; centred at its own volume).  False when it did
  // not start: muted, within its minGap, or beyond its far distance.  `frame` is for the record.
  bool play(const std::string& name, const Vec3* at, uint64_t frame);
  int voices() const { return static_cast<int>(voices_.size()); }
  int voices(const std::string& name) const;

  // ---- music ----
  // Cross-fades to the loop `name` over `fadeSeconds` (nothing changes when it plays already).
  void playMusic(const std::string& name, float fadeSeconds = 2.f);
  void stopMusic(float fadeSeconds = 1.f);
  const std::string& music() const { return musicName_[current_]; }

  // ---- the listener and time ----
  // Where the player hears from: a point and the direction that is "right" on screen.
  void setListener(const Vec3& position, const Vec3& right);
  // Real seconds passed (sounds go on while game time stands still); ends voices, runs fades.
  void update(double seconds);
  double clock() const { return clock_; }

  // ---- the player's settings (0..1) ----
  void setEffectsVolume(float v);
  void setMusicVolume(float v);
  void setMuted(bool muted);
  float effectsVolume() const { return effectsVolume_; }
  float musicVolume() const { return musicVolume_; }
  bool muted() const { return muted_; }
  // How far every voice is turned down now to keep the mix below full scale (1: not at all).
  float headroomGain() const { return bus_; }

  // Randomness of pitch choice (seeded, so headless runs repeat).
  void reseed(uint64_t seed) { random_.reseed(seed); }

 private:
  struct Entry {
    SoundDefinition def;
    SoundClip clip;
    int clipId = 0;
    double lastStart = -1e9;
  };
  struct Voice {
    Entry* entry;
    int handle;
    double started, ends;
    float gain;  // the definition's volume at this distance: before the effects setting and headroom
    float pan;
    uint64_t order;
  };
  Entry& entry(const std::string& name);
  void removeVoice(size_t index);
  // Works out the headroom gain and hands every voice and the music its gain.
  void applyGains();
  float musicTarget(int slot) const;

  std::unique_ptr<AudioDevice> device_;
  DefinitionFiles files_;
  std::map<std::string, std::unique_ptr<Entry>> entries_;  // by name
  std::vector<Voice> voices_;
  uint64_t nextOrder_ = 0;
  int nextClip_ = 1;
  Random random_;
  double clock_ = 0;
  Vec3 listener_{0.f};
  Vec3 right_{1.f, 0.f, 0.f};
  float effectsVolume_ = 1.f, musicVolume_ = 0.7f;
  bool muted_ = false;
  float bus_ = 1.f;
  // Music: two slots; `current_` is the one fading in (or playing).
  Entry* musicEntry_[2] = {nullptr, nullptr};
  std::string musicName_[2];
  float musicFade_[2] = {0.f, 0.f};  // 0..1 along the cross-fade
  float fadeSeconds_ = 2.f;
  int current_ = 0;
};

}  // namespace ch
