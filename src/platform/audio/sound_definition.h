#pragma once
// One sound as data (assets/sounds/<name>.json):
//   {"file": "chop.wav", "volume": 0.8, "pitch": [0.92, 1.08], "voices": 3, "minGap": 0.05}
// file     the sound itself, a WAV file beside the definition (required)
// volume   0..1 (default 1)
// pitch    a playback-rate factor or [min, max] picked at random per play, 0.25..4 (default 1)
// voices   how many may sound at once, 1..32 (default 4); one more makes the oldest give way
// minGap   seconds that must pass between two starts, 0..10 (default 0)
// near/far distance from the listener within which it plays at full volume, and beyond
//          which it is not heard (defaults 30 and 80); "positional": false plays it
//          unattenuated and centred (interface sounds, music)
// music    true for a music loop: played by SoundService::playMusic, looping, cross-faded
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace ch {

struct SoundDefinition {
  std::string name;    // the file's name without ".json"
  std::string source;  // the definition file, for messages
  std::string file;    // the sound file's full path
  float volume = 1.f;
  float pitchMin = 1.f, pitchMax = 1.f;
  int voices = 4;
  float minGap = 0.f;
  bool positional = true;
  float nearDistance = 30.f, farDistance = 80.f;
  bool music = false;

  // Throws std::runtime_error "<source>: <field>: <what>".
  static SoundDefinition parse(const nlohmann::json& j, const std::string& source, const std::string& name);
};

}  // namespace ch
