/*
 * Checks JSON values one key at a time against what the caller asks for and reports each mismatch
 * through fail, which adds the source and the place. Callers run onlyKeys on an object first: find
 * on a value that is not an object yields end, so the optional readers would quietly return their
 * fallback for it. Nothing is kept between calls except the source name.
 */
#include "platform/assets/definition_reader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/fields.h"

namespace ch {

using json = nlohmann::json;

void DefinitionReader::fail(const std::string& where, const std::string& what) const {
  throw std::runtime_error(source_ + ": " + (where.empty() ? "" : where + ": ") + what);
}

void DefinitionReader::onlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& where) const {
  if (!j.is_object()) fail(where, "expected an object, got " + describeJson(j));
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
      fail(where, "unknown key '" + it.key() + "'");
}

std::string DefinitionReader::text(const json& j, const char* key, const std::string& where) const {
  auto it = j.find(key);
  if (it == j.end()) fail(where, std::string("'") + key + "' is missing");
  if (!it->is_string() || it->get<std::string>().empty())
    fail(where, std::string("'") + key + "' must be a non-empty text, got " + describeJson(*it));
  return it->get<std::string>();
}

float DefinitionReader::number(const json& j, const char* key, float fallback, const std::string& where) const {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) fail(where, std::string("'") + key + "' must be a number, got " + describeJson(*it));
  float v = it->get<float>();
  // Tested after the conversion, because a JSON number such as 1e300 is finite as a double but
  // does not fit a float.
  if (!std::isfinite(v)) fail(where, std::string("'") + key + "' must be finite");
  return v;
}

// The bounds apply only to a value that is present; the fallback is returned as given. With lo 1
// and hi 8, a written 9 fails, while a fallback of 0 would pass through.
int DefinitionReader::whole(const json& j, const char* key, int fallback, int lo, int hi, const std::string& where) const {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  const std::string bounds = std::to_string(lo) + " to " + std::to_string(hi);
  int v = 0;
  try {
    // FieldError is caught here so that a wrong type and a value out of range give the same
    // wording.
    v = readInt(*it);
  } catch (const FieldError&) {
    fail(where, std::string("'") + key + "' must be a whole number from " + bounds + ", got " + describeJson(*it));
  }
  if (v < lo || v > hi)
    fail(where, std::string("'") + key + "' must be a whole number from " + bounds + ", got " + std::to_string(v));
  return v;
}

bool DefinitionReader::flag(const json& j, const char* key, bool fallback, const std::string& where) const {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_boolean()) fail(where, std::string("'") + key + "' must be true or false, got " + describeJson(*it));
  return it->get<bool>();
}

// Returns a reference into j, so j must outlive its use. The empty list is static so that the
// reference stays valid after the call.
const json& DefinitionReader::list(const json& j, const char* key, const std::string& where) const {
  static const json empty = json::array();
  auto it = j.find(key);
  if (it == j.end()) return empty;
  if (!it->is_array()) fail(where, std::string("'") + key + "' must be a list, got " + describeJson(*it));
  return *it;
}

}  // namespace ch
