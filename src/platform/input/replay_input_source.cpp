#include "platform/input/replay_input_source.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "platform/core/json_text.h"
#include "platform/input/replay_format.h"

namespace ch {

ReplayInputSource::ReplayInputSource(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("input replay '" + file.string() + "': cannot be read");
  read(in, file.string());
}

ReplayInputSource::ReplayInputSource(std::istream& in, const std::string& origin) { read(in, origin); }

void ReplayInputSource::read(std::istream& in, const std::string& origin) {
  auto fail = [&](size_t line, const std::string& what, std::optional<uint64_t> frame = std::nullopt) {
    throw std::runtime_error("input replay '" + origin + "'" + (line ? ", line " + std::to_string(line) : "") +
                             (frame ? ", frame " + std::to_string(*frame) : "") + ": " + what);
  };
  std::string text;
  size_t lineNo = 0;
  bool header = false;
  uint64_t lastFrame = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    if (text.empty()) continue;
    nlohmann::json j;
    try {
      j = parseStrictJson(text);
    } catch (const JsonTextError& e) {
      // Each line is its own document: its "line 1" is the file's line already named.
      std::string what = e.what();
      if (what.rfind("line 1, ", 0) == 0) what = what.substr(8);
      if (size_t at = what.find("at line 1, "); at != std::string::npos) what.replace(at, 11, "at ");
      fail(lineNo, std::string("not valid JSON: ") + what);
    }
    if (!header) {
      const auto magic = j.is_object() ? j.find("replay") : j.end();
      if (!j.is_object() || magic == j.end() || *magic != kReplayMagic) fail(lineNo, "not an input replay (no header line)");
      const auto version = j.find("version");
      if (version == j.end() || *version != kReplayVersion)
        fail(lineNo, "version " + (version == j.end() ? std::string("(none)") : describeReplayValue(*version)) +
                         " is not the supported version " + std::to_string(kReplayVersion));
      header = true;
      continue;
    }
    if (!j.is_object() || !j.contains("frame") || !j["frame"].is_number_unsigned() || !j.contains("state"))
      fail(lineNo, "expected {\"frame\": N, \"time\": T, \"state\": {...}}");
    uint64_t frame = j["frame"].get<uint64_t>();
    if (!frames_.empty() && frame <= lastFrame)
      fail(lineNo, "frame " + std::to_string(frame) + " is not after the frame before it");
    try {
      frames_[frame] = inputStateFromJson(j["state"]);
    } catch (const std::runtime_error& e) {
      fail(lineNo, e.what(), frame);
    }
    lastFrame = frame;
  }
  if (!header) fail(0, "is empty");
}

InputState ReplayInputSource::sample(uint64_t frame, double) {
  auto it = frames_.find(frame);
  if (it != frames_.end()) {
    state_ = it->second;
  } else {
    // With entries for frames 5 and 9, frames 6 to 8 keep what frame 5 held but not its presses or
    // releases.
    state_.beginFrame();
  }
  return state_;
}

}  // namespace ch
