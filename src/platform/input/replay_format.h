#pragma once
// The lines of a replay file: one frame's input as JSON, and back.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/input/input_state.h"

namespace ch {

inline constexpr const char* kReplayMagic = "crownhold-input-replay";
inline constexpr int kReplayVersion = 1;

nlohmann::json inputStateToJson(const InputState& s);
// Throws std::runtime_error describing the first thing that does not fit.
InputState inputStateFromJson(const nlohmann::json& j);
// A value of a replay line in a message: short, whatever the file holds.
std::string describeReplayValue(const nlohmann::json& j);

}  // namespace ch
