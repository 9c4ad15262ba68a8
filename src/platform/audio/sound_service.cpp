#include "platform/audio/sound_service.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/audio/null_audio_device.h"

namespace ch {

namespace {
// How far to the side (world units, along the listener's right) a sound sits fully to one
// side, and how far to that side it may go: a sound never leaves the other ear entirely.
constexpr float kPanWidth = 24.f;
constexpr float kPanLimit = 0.75f;
// How fast the headroom gain recovers once the mix has room again (per second).
constexpr float kHeadroomRelease = 0.6f;
// Just under full scale, so rounding can never take the sum past it.
constexpr float kFullScale = 0.999f;
}  // namespace

SoundService::SoundService() : SoundService(std::make_unique<NullAudioDevice>()) {}

SoundService::SoundService(std::unique_ptr<AudioDevice> device) : device_(std::move(device)), files_("sounds") {
  if (!device_) device_ = std::make_unique<NullAudioDevice>();
}

SoundService::~SoundService() {
  // The device goes first: it may still be reading the clips.
  device_.reset();
}

SoundService::Entry& SoundService::entry(const std::string& name) {
  auto it = entries_.find(name);
  if (it != entries_.end()) return *it->second;
  const std::string path = files_.resolve(name);
  auto e = std::make_unique<Entry>();
  e->def = SoundDefinition::parse(DefinitionFiles::readJson(path), path, name);
  try {
    e->clip = SoundClip::load(e->def.file);
  } catch (const std::exception& err) {
    throw std::runtime_error(path + ": file: " + err.what());
  }
  e->clipId = nextClip_++;
  device_->prepare(e->clipId, e->clip);
  Entry& out = *e;
  entries_.emplace(name, std::move(e));
  return out;
}

const SoundDefinition& SoundService::definition(const std::string& name) { return entry(name).def; }

const SoundClip& SoundService::clip(const std::string& name) { return entry(name).clip; }

void SoundService::loadAll() {
  namespace fs = std::filesystem;
  const std::string& dir = files_.searchDirs().back();  // assets/sounds
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  std::vector<std::string> names;
  for (const auto& f : fs::directory_iterator(dir, ec))
    if (f.is_regular_file() && f.path().extension() == ".json") names.push_back(f.path().stem().string());
  std::sort(names.begin(), names.end());
  for (const auto& n : names) entry(n);
}

int SoundService::voices(const std::string& name) const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.entry->def.name == name; }));
}

void SoundService::removeVoice(size_t index) {
  device_->stop(voices_[index].handle);
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool SoundService::play(const std::string& name, const Vec3* at, uint64_t frame) {
  Entry& e = entry(name);
  if (e.def.music) throw std::runtime_error(e.def.source + ": is music; it plays through playMusic, not as an effect");
  if (muted_) return false;
  if (clock_ - e.lastStart < e.def.minGap - 1e-9) return false;

  float gain = e.def.volume;
  float pan = 0.f;
  if (at && e.def.positional) {
    const Vec3 d = *at - listener_;
    const float dist = glm::length(d);
    if (dist >= e.def.farDistance) return false;
    if (dist > e.def.nearDistance) {
      float t = (e.def.farDistance - dist) / (e.def.farDistance - e.def.nearDistance);
      gain *= t * t;
    }
    pan = std::clamp(glm::dot(d, right_) / kPanWidth, -1.f, 1.f) * kPanLimit;
  }
  if (gain * effectsVolume_ <= 0.f) return false;

  // Caps: first the sound's own (its oldest voice gives way), then all (the quietest).
  if (voices(name) >= e.def.voices) {
    size_t oldest = voices_.size();
    for (size_t i = 0; i < voices_.size(); ++i)
      if (voices_[i].entry == &e && (oldest == voices_.size() || voices_[i].order < voices_[oldest].order)) oldest = i;
    removeVoice(oldest);
  }
  if (voices_.size() >= static_cast<size_t>(kMaxVoices)) {
    size_t quietest = 0;
    for (size_t i = 1; i < voices_.size(); ++i)
      if (voices_[i].gain < voices_[quietest].gain ||
          (voices_[i].gain == voices_[quietest].gain && voices_[i].order < voices_[quietest].order))
        quietest = i;
    removeVoice(quietest);
  }

  // Pitch in steps of 1/32: the sound card keeps one resampled copy per step.
  float pitch = e.def.pitchMin == e.def.pitchMax ? e.def.pitchMin : random_.range(e.def.pitchMin, e.def.pitchMax);
  pitch = std::max(0.25f, std::round(pitch * 32.f) / 32.f);

  Voice v{&e, -1, clock_, clock_ + e.clip.seconds() / pitch, gain, pan, nextOrder_++};
  voices_.push_back(v);
  applyGains();  // the new voice may need the others turned down first
  voices_.back().handle = device_->start(e.clipId, name, frame, gain * effectsVolume_ * bus_, pan, pitch);
  e.lastStart = clock_;
  return true;
}

float SoundService::musicTarget(int slot) const {
  const Entry* e = musicEntry_[slot];
  if (!e || muted_) return 0.f;
  return e->def.volume * musicVolume_ * musicFade_[slot];
}

void SoundService::applyGains() {
  float load = 0.f;
  for (const Voice& v : voices_) load += v.gain * effectsVolume_ * v.entry->clip.peak;
  for (int s = 0; s < 2; ++s)
    if (musicEntry_[s]) load += musicTarget(s) * musicEntry_[s]->clip.peak;
  // Down at once; update() lets it back up slowly.
  if (load * bus_ > kFullScale) bus_ = kFullScale / load;
  for (const Voice& v : voices_)
    if (v.handle >= 0) device_->setGain(v.handle, v.gain * effectsVolume_ * bus_, v.pan);
  for (int s = 0; s < 2; ++s)
    if (musicEntry_[s]) device_->setMusicGain(s, musicTarget(s) * bus_);
}

void SoundService::update(double seconds) {
  if (!(seconds > 0)) seconds = 0;
  clock_ += seconds;
  for (size_t i = voices_.size(); i-- > 0;)
    if (voices_[i].ends <= clock_) removeVoice(i);
  // Music fades.
  const float step = fadeSeconds_ > 0 ? static_cast<float>(seconds) / fadeSeconds_ : 1.f;
  for (int s = 0; s < 2; ++s) {
    if (!musicEntry_[s]) continue;
    if (s == current_ && !musicName_[s].empty()) musicFade_[s] = std::min(1.f, musicFade_[s] + step);
    else musicFade_[s] = std::max(0.f, musicFade_[s] - step);
    if (musicFade_[s] <= 0.f && s != current_) {
      device_->stopMusic(s);
      musicEntry_[s] = nullptr;
      musicName_[s].clear();
    }
  }
  // Headroom recovers towards what the mix allows (applyGains turns it down again if need be).
  bus_ = std::min(1.f, bus_ + kHeadroomRelease * static_cast<float>(seconds));
  applyGains();
}

void SoundService::playMusic(const std::string& name, float fadeSeconds) {
  if (musicName_[current_] == name) return;
  Entry& e = entry(name);
  if (!e.def.music) throw std::runtime_error(e.def.source + ": is an effect; music definitions say \"music\": true");
  fadeSeconds_ = std::max(0.f, fadeSeconds);
  const int next = 1 - current_;
  if (musicEntry_[next]) device_->stopMusic(next);
  musicEntry_[next] = &e;
  musicName_[next] = name;
  musicFade_[next] = fadeSeconds_ > 0 ? 0.f : 1.f;
  current_ = next;
  device_->startMusic(next, e.clipId, name, 0);
  applyGains();
}

void SoundService::stopMusic(float fadeSeconds) {
  fadeSeconds_ = std::max(0.f, fadeSeconds);
  // Nothing new comes in: whatever plays fades out from the slot it is in.
  current_ = 1 - current_;
  musicName_[current_].clear();
}

void SoundService::setListener(const Vec3& position, const Vec3& right) {
  listener_ = position;
  Vec3 r{right.x, 0.f, right.z};
  right_ = glm::length(r) > 1e-4f ? glm::normalize(r) : Vec3{1.f, 0.f, 0.f};
}

void SoundService::setEffectsVolume(float v) {
  effectsVolume_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f;
  applyGains();
}

void SoundService::setMusicVolume(float v) {
  musicVolume_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.7f;
  applyGains();
}

void SoundService::setMuted(bool muted) {
  muted_ = muted;
  if (muted_)
    while (!voices_.empty()) removeVoice(voices_.size() - 1);
  applyGains();
}

}  // namespace ch
