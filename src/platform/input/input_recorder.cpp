#include "platform/input/input_recorder.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/input/replay_format.h"

namespace ch {

InputRecorder::InputRecorder(const std::filesystem::path& file) : file_(file) {
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) throw std::runtime_error("input replay '" + file.string() + "': cannot be created");
  out_ << nlohmann::json{{"replay", kReplayMagic}, {"version", kReplayVersion}}.dump() << '\n';
  out_.flush();
}

void InputRecorder::record(uint64_t frame, double time, const InputState& state) {
  // Frames that only carry the last input over are left out; the replay carries it too.
  if (any_ && state == carried_) return;
  nlohmann::json line{{"frame", frame}, {"time", time}, {"state", inputStateToJson(state)}};
  // Key names come from scripts and devices: bytes that are not UTF-8 are written as U+FFFD.
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushed per line: a run that ends badly still leaves the replay that led there.
  out_.flush();
  if (!out_) logLine("input replay '" + file_.string() + "': writing frame " + std::to_string(frame) + " failed");
  ++lines_;
  any_ = true;
  carried_ = state;
  carried_.beginFrame();
}

}  // namespace ch
