/*
 * Converts one frame's InputState to JSON and back for replays. Writing leaves out false press and
 * release flags, empty lists and the press point of a frame without a press; reading gives absent
 * fields their defaults, so both sides must agree on what absence means. Reading checks types,
 * ranges and duplicate fingers as it goes and throws std::runtime_error at the first fault it
 * finds. pointerFinger is not stored, so a state read back has -1 there.
 */
#include "platform/input/replay_format.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ch {

using nlohmann::json;

namespace {
json point(const Vec2& p) { return json::array({p.x, p.y}); }
// A coordinate that a float holds: a pointer cannot be at infinity.
bool coordinate(const json& v) {
  // The type test comes first because get<double>() throws on a non-number. The bound is checked
  // as a double, before any narrowing: 1e39 fits a double but not a float, so it is refused.
  return v.is_number() && std::fabs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}
Vec2 readPoint(const json& j, const char* what) {
  if (!j.is_array() || j.size() != 2 || !coordinate(j[0]) || !coordinate(j[1]))
    throw std::runtime_error(std::string("'") + what + "' must be [x, y], got " + describeReplayValue(j));
  return {j[0].get<float>(), j[1].get<float>()};
}
bool readFlag(const json& j, const char* key) {
  if (!j.contains(key)) return false;
  if (!j[key].is_boolean()) throw std::runtime_error(std::string("'") + key + "' must be true or false");
  return j[key].get<bool>();
}
std::vector<std::string> readKeys(const json& j, const char* key) {
  std::vector<std::string> out;
  if (!j.contains(key)) return out;
  if (!j[key].is_array()) throw std::runtime_error(std::string("'") + key + "' must be a list of key names");
  for (const auto& k : j[key]) {
    if (!k.is_string()) throw std::runtime_error(std::string("'") + key + "' must be a list of key names");
    // Order and repeats are kept as they stand in the file.
    out.push_back(k.get<std::string>());
  }
  return out;
}
}  // namespace

std::string describeReplayValue(const json& j) {
  // The replace handler keeps dump() from throwing on invalid UTF-8, which would hide the error
  // being reported.
  std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
  // Sizes are in bytes: 60 stays whole, while 61 is cut to 57 plus three dots, 60 again.
  return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

json inputStateToJson(const InputState& s) {
  json j;
  // Written for every frame, as is the position, though the reader insists only on the position.
  j["held"] = s.pointerHeld;
  if (s.pointerPressed) j["pressed"] = true;
  if (s.pointerReleased) j["released"] = true;
  j["pos"] = point(s.pointerPosition);
  if (s.pointerPressed) j["pressPos"] = point(s.pointerPressPosition);
  if (!s.touches.empty()) {
    json ts = json::array();
    for (const Touch& t : s.touches)
      ts.push_back({{"finger", t.fingerId}, {"pos", point(t.position)}, {"phase", touchPhaseName(t.phase)}});
    j["touches"] = ts;
  }
  if (!s.keysHeld.empty()) j["keysHeld"] = s.keysHeld;
  if (!s.keysPressed.empty()) j["keysPressed"] = s.keysPressed;
  if (!s.keysReleased.empty()) j["keysReleased"] = s.keysReleased;
  return j;
}

InputState inputStateFromJson(const json& j) {
  if (!j.is_object()) throw std::runtime_error("the input state must be an object");
  InputState s;
  s.pointerHeld = readFlag(j, "held");
  s.pointerPressed = readFlag(j, "pressed");
  s.pointerReleased = readFlag(j, "released");
  if (!j.contains("pos")) throw std::runtime_error("'pos' is missing");
  s.pointerPosition = readPoint(j["pos"], "pos");
  // Replays made before the press point was kept pressed where the pointer was.
  if (s.pointerPressed)
    s.pointerPressPosition = j.contains("pressPos") ? readPoint(j["pressPos"], "pressPos") : s.pointerPosition;
  if (j.contains("touches")) {
    const json& touches = j["touches"];
    if (!touches.is_array()) throw std::runtime_error("'touches' must be a list");
    // One touch per finger: more than there are fingers is a damaged file, refused before reading.
    if (touches.size() > static_cast<size_t>(kMaxFingerId) + 1)
      throw std::runtime_error(std::to_string(touches.size()) + " touches in one frame; at most " +
                               std::to_string(kMaxFingerId + 1));
    for (const auto& t : touches) {
      if (!t.is_object() || !t.contains("finger") || !t["finger"].is_number_integer() || !t.contains("phase") ||
          !t["phase"].is_string() || !t.contains("pos"))
        throw std::runtime_error("each touch needs 'finger', 'pos' and 'phase'");
      const json& finger = t["finger"];
      // The integer test above lets negative numbers through; this one stops them. Comparing as
      // uint64_t before the conversion to int keeps a huge value such as 4294967296 from being
      // narrowed into a valid finger.
      if (!finger.is_number_unsigned() || finger.get<uint64_t>() > static_cast<uint64_t>(kMaxFingerId))
        throw std::runtime_error("touch 'finger' " + describeReplayValue(finger) + " is not a finger (0 to " +
                                 std::to_string(kMaxFingerId) + ")");
      const int id = finger.get<int>();
      // A plain scan is enough, as the size check above limits the list to ten touches.
      for (const Touch& earlier : s.touches)
        if (earlier.fingerId == id) throw std::runtime_error("finger " + std::to_string(id) + " touches twice in one frame");
      Touch touch;
      touch.fingerId = id;
      touch.position = readPoint(t["pos"], "touch pos");
      // parseTouchPhase() throws std::invalid_argument; it is turned into std::runtime_error so
      // that a bad phase reaches the caller as the same type as the other faults.
      try {
        touch.phase = parseTouchPhase(t["phase"].get<std::string>());
      } catch (const std::invalid_argument& e) {
        throw std::runtime_error(e.what());
      }
      s.touches.push_back(touch);
    }
  }
  // The three lists are not checked against each other: a key may be pressed without being held,
  // as after a tap within one frame.
  s.keysHeld = readKeys(j, "keysHeld");
  s.keysPressed = readKeys(j, "keysPressed");
  s.keysReleased = readKeys(j, "keysReleased");
  return s;
}

}  // namespace ch
