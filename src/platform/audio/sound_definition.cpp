/*
 * Builds a SoundDefinition from parsed JSON, checking each value as it is read, so the
 * SoundService can use the fields without testing them again. Problems are reported through one
 * DefinitionReader, which carries the source path for its messages. The sound file's path is
 * settled first; the defaults of later fields can depend on earlier ones, as positional does on
 * music.
 */
#include "platform/audio/sound_definition.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/assets/definition_reader.h"
#include "platform/core/fields.h"

namespace ch {

using json = nlohmann::json;

SoundDefinition SoundDefinition::parse(const json& j, const std::string& source, const std::string& name) {
  namespace fs = std::filesystem;
  const DefinitionReader rd(source);
  rd.onlyKeys(j, {"file", "volume", "pitch", "voices", "minGap", "positional", "near", "far", "music"}, "");
  SoundDefinition d;
  d.name = name;
  d.source = source;
  // The sound file lies beside its definition; names come from data, so they stay in the folder.
  const std::string file = rd.text(j, "file", "");
  const fs::path asked(file);
  // Joining a rooted path with operator/ can discard the definition's folder. The root name test
  // also catches Windows paths such as "C:chop.wav", which are not absolute.
  if (asked.is_absolute() || asked.has_root_name() || asked.has_root_directory())
    rd.fail("file", "'" + file + "' is an absolute path; name it relative to the definition's folder");
  // Whole path parts are compared, so "a..b.wav" passes while "x/../b.wav" is refused even though
  // it would stay inside.
  for (const auto& part : asked)
    if (part == "..") rd.fail("file", "'" + file + "' leaves the sounds folder (\"..\" is not allowed)");
  d.file = (fs::path(source).parent_path() / asked).string();
  if (!fs::is_regular_file(d.file)) rd.fail("file", "no sound file '" + d.file + "'");

  d.volume = rd.number(j, "volume", 1.f, "");
  // Range checks here are written as a negated "inside" test, so NaN fails them too.
  if (!(d.volume >= 0.f && d.volume <= 1.f)) rd.fail("volume", "must lie within 0 to 1");
  if (auto it = j.find("pitch"); it != j.end()) {
    if (it->is_number()) {
      // Equal ends make SoundService::play skip the random draw.
      d.pitchMin = d.pitchMax = rd.number(j, "pitch", 1.f, "");
    } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
      d.pitchMin = (*it)[0].get<float>();
      d.pitchMax = (*it)[1].get<float>();
    } else {
      rd.fail("pitch", "expected a number or [min, max], got " + describeJson(*it));
    }
    // Each end is held to one bound here; the order check below covers the rest. [5, 4] passes
    // this line and fails the next.
    if (!(d.pitchMin >= 0.25f && d.pitchMax <= 4.f)) rd.fail("pitch", "must lie within 0.25 to 4");
    if (!(d.pitchMin <= d.pitchMax)) rd.fail("pitch", "[min, max] with min above max");
  }
  d.voices = rd.whole(j, "voices", 4, 1, 32, "");
  d.minGap = rd.number(j, "minGap", 0.f, "");
  if (!(d.minGap >= 0.f && d.minGap <= 10.f)) rd.fail("minGap", "must lie within 0 to 10 seconds");
  d.music = rd.flag(j, "music", false, "");
  // Music defaults to unplaced, so the check at the end rejects only music that asks for
  // positional itself.
  d.positional = rd.flag(j, "positional", !d.music, "");
  d.nearDistance = rd.number(j, "near", d.nearDistance, "");
  d.farDistance = rd.number(j, "far", d.farDistance, "");
  if (!(d.nearDistance >= 0.f)) rd.fail("near", "must not be negative");
  // The defaults take part: "near": 100 alone fails against the default far of 80. Between the two
  // distances play() fades by a square: at 55 with 30 and 80, t is 0.5 and the gain a quarter.
  if (!(d.farDistance > d.nearDistance)) rd.fail("far", "must lie beyond 'near'");
  if (d.music && d.positional) rd.fail("positional", "music is not placed in the world");
  return d;
}

}  // namespace ch
