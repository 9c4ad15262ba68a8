#include "platform/input/script_input_source.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/core/json_text.h"

namespace ch {

namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& origin, const std::string& where, const std::string& what) {
  throw std::runtime_error("input script '" + origin + "'" + (where.empty() ? "" : ", " + where) + ": " + what);
}

// A value in a message: short, whatever the file holds.
std::string describe(const json& v) {
  std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
  return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// A coordinate that a float holds: a pointer cannot be at infinity.
bool screenCoordinate(const json& v) {
  return v.is_number() && std::fabs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

Vec2 readPoint(const json& j, const std::string& origin, const std::string& where, const char* key) {
  const json& v = j[key];
  if (!v.is_array() || v.size() != 2 || !screenCoordinate(v[0]) || !screenCoordinate(v[1]))
    fail(origin, where, std::string("'") + key + "' must be a screen point [x, y], got " + describe(v));
  return {v[0].get<float>(), v[1].get<float>()};
}

}  // namespace

ScriptInputSource ScriptInputSource::fromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("input script '" + file.string() + "': cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  return ScriptInputSource(ss.str(), file.string());
}

ScriptInputSource::ScriptInputSource(const std::string& jsonText, const std::string& origin) {
  json doc;
  try {
    doc = parseStrictJson(jsonText);
  } catch (const JsonTextError& e) {
    fail(origin, "", std::string("not valid JSON: ") + e.what());
  }
  bool touch = true;
  const json* list = &doc;
  if (doc.is_object()) {
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "pointer" && it.key() != "events")
        fail(origin, "", "unknown key '" + it.key() + "' (expected pointer, events)");
    if (doc.contains("pointer")) {
      const json& p = doc["pointer"];
      if (p == "touch") touch = true;
      else if (p == "mouse") touch = false;
      else fail(origin, "", "'pointer' must be \"touch\" or \"mouse\", got " + describe(p));
    }
    if (!doc.contains("events")) fail(origin, "", "no 'events' list");
    list = &doc["events"];
  }
  if (!list->is_array()) fail(origin, "", "expected a list of events");

  static const char* kActions[] = {"down", "move", "drag", "up", "keyDown", "keyUp"};
  bool timingKnown = false;
  double last = 0;
  std::vector<Vec2> fingerPos;  // per finger, while parsing, for drags
  auto posOf = [&](int finger) -> Vec2& {
    if (finger >= static_cast<int>(fingerPos.size())) fingerPos.resize(static_cast<size_t>(finger) + 1, Vec2(0.f));
    return fingerPos[static_cast<size_t>(finger)];
  };

  for (size_t i = 0; i < list->size(); ++i) {
    const json& e = (*list)[i];
    std::string where = "event " + std::to_string(i);
    if (!e.is_object()) fail(origin, where, "expected an object, got " + describe(e));
    Entry entry;
    entry.event.touch = touch;
    // ---- timing ----
    bool hasT = e.contains("t"), hasFrame = e.contains("frame");
    if (hasT == hasFrame) fail(origin, where, "give exactly one of \"t\" (seconds) or \"frame\"");
    if (timingKnown && hasFrame != byFrame_)
      fail(origin, where, "mixes \"t\" and \"frame\"; a script uses one of them throughout");
    byFrame_ = hasFrame;
    timingKnown = true;
    if (hasT) {
      if (!e["t"].is_number() || e["t"].get<double>() < 0) fail(origin, where, "\"t\" must be a number of seconds, 0 or more");
      entry.at = e["t"].get<double>();
    } else {
      if (!e["frame"].is_number_unsigned()) fail(origin, where, "\"frame\" must be a frame number, 0 or more");
      entry.at = static_cast<double>(e["frame"].get<uint64_t>());
    }
    if (entry.at < last) fail(origin, where, "is earlier than the event before it; events must be in time order");
    // ---- finger ----
    int finger = 0;
    if (e.contains("finger")) {
      if (!touch) fail(origin, where, "\"finger\" is for touches, but the script's pointer is the mouse");
      if (!e["finger"].is_number_unsigned() || e["finger"].get<uint64_t>() > static_cast<uint64_t>(kMaxFingerId))
        fail(origin, where, "\"finger\" must be 0 to " + std::to_string(kMaxFingerId));
      finger = e["finger"].get<int>();
    }
    entry.event.finger = finger;
    // ---- action ----
    int actions = 0;
    for (auto it = e.begin(); it != e.end(); ++it) {
      const std::string& k = it.key();
      if (k == "t" || k == "frame" || k == "finger") continue;
      bool known = false;
      for (const char* a : kActions) known = known || k == a;
      if (!known) fail(origin, where, "unknown key '" + k + "' (expected down, move, drag, up, keyDown or keyUp)");
      ++actions;
    }
    if (actions != 1) fail(origin, where, "needs exactly one of down, move, drag, up, keyDown, keyUp");
    using K = InputEvent::Kind;
    if (e.contains("down")) {
      entry.event.kind = K::PointerDown;
      entry.event.position = readPoint(e, origin, where, "down");
    } else if (e.contains("move")) {
      entry.event.kind = K::PointerMove;
      entry.event.position = readPoint(e, origin, where, "move");
    } else if (e.contains("drag")) {
      entry.event.kind = K::PointerMove;
      entry.event.position = readPoint(e, origin, where, "drag");
      entry.glide = true;
      entry.from = last;
      entry.start = posOf(finger);
    } else if (e.contains("up")) {
      entry.event.kind = K::PointerUp;
      if (e["up"] == true) entry.event.position = posOf(finger);
      else entry.event.position = readPoint(e, origin, where, "up");
    } else {
      const char* key = e.contains("keyDown") ? "keyDown" : "keyUp";
      entry.event.kind = e.contains("keyDown") ? K::KeyDown : K::KeyUp;
      if (!e[key].is_string() || e[key].get<std::string>().empty())
        fail(origin, where, std::string("'") + key + "' must name a key");
      entry.event.key = e[key].get<std::string>();
    }
    if (entry.event.kind != K::KeyDown && entry.event.kind != K::KeyUp) posOf(finger) = entry.event.position;
    last = entry.at;
    entries_.push_back(std::move(entry));
  }
}

InputState ScriptInputSource::sample(uint64_t frame, double time) {
  state_.beginFrame();
  double now = byFrame_ ? static_cast<double>(frame) : time;
  // Frame times add up in steps of 1/60 s that are not exact in binary: allow for that.
  const double eps = byFrame_ ? 0.0 : 1e-6;
  while (next_ < entries_.size() && entries_[next_].at <= now + eps) state_.apply(entries_[next_++].event);
  if (next_ < entries_.size()) {
    const Entry& g = entries_[next_];
    if (g.glide && now > g.from && g.at > g.from) {
      InputEvent mv = g.event;
      float k = static_cast<float>((now - g.from) / (g.at - g.from));
      mv.position = g.start + (g.event.position - g.start) * k;
      state_.apply(mv);
    }
  }
  return state_;
}

}  // namespace ch
