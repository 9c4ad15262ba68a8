#include "platform/input/replay_input_source.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/input/replay_format.h"

namespace ch {

ReplayInputSource::ReplayInputSource(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  auto fail = [&](size_t line, const std::string& what) {
    throw std::runtime_error("input replay '" + file.string() + "'" + (line ? ", line " + std::to_string(line) : "") + ": " + what);
  };
  if (!in) fail(0, "cannot be read");
  std::string text;
  size_t lineNo = 0;
  bool header = false;
  uint64_t lastFrame = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    if (text.empty()) continue;
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      fail(lineNo, std::string("not valid JSON: ") + e.what());
    }
    if (!header) {
      if (!j.is_object() || j.value("replay", "") != kReplayMagic) fail(lineNo, "not an input replay (no header line)");
      if (j.value("version", 0) != kReplayVersion)
        fail(lineNo, "version " + j.value("version", nlohmann::json()).dump() + " is not the supported version " + std::to_string(kReplayVersion));
      header = true;
      continue;
    }
    if (!j.is_object() || !j.contains("frame") || !j["frame"].is_number_unsigned() || !j.contains("state"))
      fail(lineNo, "expected {\"frame\": N, \"time\": T, \"state\": {...}}");
    uint64_t frame = j["frame"].get<uint64_t>();
    if (!frames_.empty() && frame <= lastFrame) fail(lineNo, "frame " + std::to_string(frame) + " is not after the frame before it");
    try {
      frames_[frame] = inputStateFromJson(j["state"]);
    } catch (const std::runtime_error& e) {
      fail(lineNo, e.what());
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
    state_.beginFrame();
  }
  return state_;
}

}  // namespace ch
