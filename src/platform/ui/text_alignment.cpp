/*
 * Converts between alignment names and enum pairs, and gives the text components shared readers
 * that reject bad input with FieldError.
 */
#include "platform/ui/text_alignment.h"

#include <stdexcept>

#include "platform/core/fields.h"

namespace ch {

namespace {
// Indexed by the enum values, so both tables must keep the order of VerticalAlign and
// HorizontalAlign.
const char* kVertical[] = {"top", "middle", "bottom"};
const char* kHorizontal[] = {"left", "center", "right"};
}  // namespace

TextAlignment TextAlignment::parse(const std::string& name) {
  // Tries all nine names for an exact, case-sensitive match: "middle-right" matches at v = 1, h =
  // 2, while "middle" alone matches nothing.
  for (int v = 0; v < 3; ++v)
    for (int h = 0; h < 3; ++h)
      if (name == std::string(kVertical[v]) + "-" + kHorizontal[h])
        return {static_cast<HorizontalAlign>(h), static_cast<VerticalAlign>(v)};
  throw std::invalid_argument("unknown text alignment '" + name +
                              "' (expected top-, middle- or bottom- followed by left, center or right, e.g. \"top-left\")");
}

std::string TextAlignment::name() const {
  return std::string(kVertical[static_cast<int>(vertical)]) + "-" + kHorizontal[static_cast<int>(horizontal)];
}

TextAlignment readTextAlignment(const nlohmann::json& j, FieldContext& ctx) {
  std::string s;
  FieldTraits<std::string>::read(j, s, ctx);
  try {
    return TextAlignment::parse(s);
  } catch (const std::invalid_argument& e) {
    // Scene loading reports FieldError, so the message is carried over into that type.
    throw FieldError(e.what());
  }
}

int readFontSize(const nlohmann::json& j, FieldContext& ctx) {
  int v = 0;
  FieldTraits<int>::read(j, v, ctx);
  if (v <= 0) throw FieldError("font size must be positive, got " + describeJson(j));
  return v;
}

}  // namespace ch
