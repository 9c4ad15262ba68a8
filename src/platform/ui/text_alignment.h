#pragma once
// Where text sits inside its rectangle.  Scene files name it "top-left", "middle-center",
// "bottom-right" and so on (vertical part first).
#include <string>

namespace ch {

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

}  // namespace ch
