/*
 * Reads a material from scene JSON, given either as a bare colour or as an object of named keys.
 * The reader resets its output, then passes colours to readColor, which takes hex text or a list
 * of numbers, and fractions to readUnit. Input that does not fit ends in a FieldError saying what
 * was expected.
 */
#include "platform/render/material.h"

#include <nlohmann/json.hpp>

namespace ch {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color readColor(const nlohmann::json& j) {
  if (j.is_string()) return parseHexColor(j.get<std::string>());
  Color c;
  // Writes floats from c.r onward, so this relies on Color holding r, g, b and a one after
  // another.
  readFloats(j, &c.r, 3, 4, "a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
  return c;
}

float readUnit(const nlohmann::json& j, const char* key) {
  if (!j.is_number()) throw FieldError(std::string("'") + key + "': expected a number from 0 to 1, got " + describeJson(j));
  float v = j.get<float>();
  // The negated range also refuses NaN, for which both comparisons are false.
  if (!(v >= 0.f && v <= 1.f))
    throw FieldError(std::string("'") + key + "': expected a number from 0 to 1, got " + describeJson(j));
  return v;
}

}  // namespace

Color parseHexColor(const std::string& text) {
  bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
  // Alpha starts at 1, so six digits give an opaque colour.
  float v[4] = {1.f, 1.f, 1.f, 1.f};
  // The length test leaves whole digit pairs, so text[i + 1] stays inside. In "#ff8000", i = 3
  // reads "80": 8 * 16 + 0 = 128, and v[1] becomes 128 / 255, about 0.502.
  for (size_t i = 1; ok && i < text.size(); i += 2) {
    int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) ok = false;
    else v[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  if (!ok) throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + text + "\"");
  return Color{v[0], v[1], v[2], v[3]};
}

void FieldTraits<Material>::read(const nlohmann::json& j, Material& out, FieldContext&) {
  // Keys left out must give defaults, not values from an earlier read.
  out = Material{};
  if (j.is_array() || j.is_string()) {
    out.color = readColor(j);
    return;
  }
  if (!j.is_object())
    throw FieldError("expected a material {\"color\": ..., \"opacity\": ...} or a colour, got " + describeJson(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "color") {
      // readColor does not know which key it serves, so the name is added here.
      try {
        out.color = readColor(it.value());
      } catch (const FieldError& e) {
        throw FieldError(std::string("'color': ") + e.what());
      }
    } else if (key == "opacity") {
      out.opacity = readUnit(it.value(), "opacity");
    } else if (key == "emission") {
      out.emission = readUnit(it.value(), "emission");
    } else if (key == "name") {
      if (!it.value().is_string()) throw FieldError("'name': expected a text, got " + describeJson(it.value()));
      out.name = it.value().get<std::string>();
    } else {
      throw FieldError("unknown material key '" + key + "' (known: color, opacity, emission, name)");
    }
  }
}

}  // namespace ch
