/*
 * Turns typed text into an int or float preference value, and such a value back into text. Each
 * parser first matches the whole text against a pattern, then converts it and checks its range, so
 * a wrong form and an oversized number give different reasons. The public parser picks one by
 * isReal and wraps its reason in a sentence that names the key; storing and showing go by the type
 * the variant holds.
 */
#include "platform/prefs/saved_value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <regex>

#include "platform/core/math.h"

namespace ch {

namespace {

std::optional<int> parseInt(const std::string& text, std::string& why) {
  static const std::regex intPattern(R"(^[+-]?[0-9]+$)");
  if (!std::regex_match(text, intPattern)) {
    why = "is not a whole number";
    return std::nullopt;
  }
  // from_chars accepts a minus sign but no plus, so "+7" is read from the "7". text[0] exists
  // because the pattern demands a digit.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  int v = 0;
  auto [end, err] = std::from_chars(first, text.data() + text.size(), v);
  // Digits are certain by now, so failure here means overflow, as with "2147483648".
  if (err != std::errc() || end != text.data() + text.size()) {
    why = "is outside the range -2147483648 to 2147483647";
    return std::nullopt;
  }
  return v;
}

std::optional<float> parseReal(const std::string& text, std::string& why) {
  static const std::regex realPattern(R"(^[+-]?([0-9]+\.[0-9]*|\.[0-9]+|[0-9]+)([eE][+-]?[0-9]+)?$)");
  if (!std::regex_match(text, realPattern)) {
    why = "is not a number";
    return std::nullopt;
  }
  // Read as a double so the range can be checked before narrowing: "1e39" is finite here but above
  // the float limit, while "1e400" becomes infinity.
  double v = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
    why = "is outside the range of a saved real (about -3.4e38 to 3.4e38)";
    return std::nullopt;
  }
  // A plain 0 passes; "1e-40" would only fit as a subnormal float with fewer digits of precision,
  // so it is refused.
  if (v != 0 && std::fabs(v) < std::numeric_limits<float>::min()) {
    why = "is too close to 0 for a saved real (the smallest is about 1.2e-38)";
    return std::nullopt;
  }
  return static_cast<float>(v);
}

}  // namespace

std::optional<PreferenceStore::Value> parseSavedValue(const std::string& key, bool isReal, const std::string& text,
                                                      std::string& error) {
  std::string why;
  if (isReal) {
    if (auto v = parseReal(text, why)) return PreferenceStore::Value(*v);
    error = "'" + key + "' holds a real number; '" + text + "' " + why;
  } else {
    if (auto v = parseInt(text, why)) return PreferenceStore::Value(*v);
    error = "'" + key + "' holds an integer; '" + text + "' " + why;
  }
  return std::nullopt;
}

void storeSavedValue(PreferenceStore& store, const std::string& key, const PreferenceStore::Value& value) {
  if (std::holds_alternative<int>(value)) store.setInt(key, std::get<int>(value));
  else store.setFloat(key, std::get<float>(value));
}

std::string savedRealText(float v) { return shortestFloatText(v); }

std::string savedValueText(const PreferenceStore::Value& value) {
  return std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value)) : savedRealText(std::get<float>(value));
}

}  // namespace ch
