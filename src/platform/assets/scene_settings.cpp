/*
 * Holds a scene's settings as one JSON object and answers typed lookups by slash-separated path.
 * assign() stores a new object along with its file name. The typed getters go through find(),
 * return the fallback for a missing key, and report a value of the wrong kind through wrongType(),
 * which puts that file name in the error. Pointers from find() reach into the stored JSON, so they
 * must not be kept across an assign().
 */
#include "platform/assets/scene_settings.h"

#include <nlohmann/json.hpp>

#include "platform/assets/scene_load_error.h"
#include "platform/core/fields.h"

namespace ch {

// Starts as an empty object rather than null, so lookups before any assign() simply find nothing.
SceneSettings::SceneSettings(Scene& scene)
    : EngineSystem(scene), data_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}
SceneSettings::~SceneSettings() = default;

const nlohmann::json& SceneSettings::json() const { return *data_; }

void SceneSettings::assign(const nlohmann::json& settings, const std::string& file) {
  // Checked before anything is stored, so a refused value leaves the earlier settings and file
  // name in place.
  if (!settings.is_object()) throw SceneLoadError(file + ": settings: expected an object { ... }, got " + describeJson(settings));
  *data_ = settings;
  file_ = file;
}

const nlohmann::json* SceneSettings::find(const std::string& key) const {
  const nlohmann::json* cur = data_.get();
  size_t start = 0;
  // "navigation/agentRadius" takes two passes: "navigation" with the slash at 10, then
  // "agentRadius" from 11. The <= still lets an empty last part be looked up, so "a/" is not taken
  // for "a".
  while (start <= key.size()) {
    size_t slash = key.find('/', start);
    std::string part = key.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!cur->is_object()) return nullptr;
    auto it = cur->find(part);
    if (it == cur->end()) return nullptr;
    cur = &*it;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur;
}

void SceneSettings::wrongType(const std::string& key, const char* expected, const nlohmann::json& got) const {
  throw SceneLoadError((file_.empty() ? std::string("scene") : file_) + ": settings/" + key + ": expected " + expected +
                       ", got " + describeJson(got));
}

bool SceneSettings::has(const std::string& key) const { return find(key) != nullptr; }

float SceneSettings::number(const std::string& key, float fallback) const {
  const nlohmann::json* j = find(key);
  if (!j) return fallback;
  try {
    return readFloat(*j);
  } catch (const FieldError&) {
    wrongType(key, "a number", *j);
  }
}

int SceneSettings::integer(const std::string& key, int fallback) const {
  const nlohmann::json* j = find(key);
  if (!j) return fallback;
  try {
    return readInt(*j);
  } catch (const FieldError&) {
    wrongType(key, "an integer", *j);
  }
}

bool SceneSettings::flag(const std::string& key, bool fallback) const {
  const nlohmann::json* j = find(key);
  if (!j) return fallback;
  if (!j->is_boolean()) wrongType(key, "true or false", *j);
  return j->get<bool>();
}

std::string SceneSettings::text(const std::string& key, const std::string& fallback) const {
  const nlohmann::json* j = find(key);
  if (!j) return fallback;
  if (!j->is_string()) wrongType(key, "a text", *j);
  return j->get<std::string>();
}

std::vector<std::string> SceneSettings::keys(const std::string& section) const {
  // The empty section has to bypass find(), which would look for a member whose name is empty.
  const nlohmann::json* j = section.empty() ? data_.get() : find(section);
  std::vector<std::string> out;
  if (!j) return out;
  if (!j->is_object()) wrongType(section, "an object { ... }", *j);
  for (auto it = j->begin(); it != j->end(); ++it) out.push_back(it.key());
  return out;
}

}  // namespace ch
