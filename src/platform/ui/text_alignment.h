#pragma once
// Where text sits inside its rectangle.  Scene files name it "top-left", "middle-center",
// "bottom-right" and so on (vertical part first).
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace ch {

class FieldContext;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextAlignment {
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  bool operator==(const TextAlignment&) const = default;

  // "top-left" ... "bottom-right"; throws std::invalid_argument listing the valid names.
  static TextAlignment parse(const std::string& name);
  std::string name() const;
};

// Scene-file readers the text elements share; they throw FieldError saying what is wrong.
TextAlignment readTextAlignment(const nlohmann::json& j, FieldContext& ctx);
int readFontSize(const nlohmann::json& j, FieldContext& ctx);  // a positive whole number

}  // namespace ch
