#pragma once
// A surface look for drawn meshes: a colour and an opacity.  Materials are plain values, so a
// component can keep a pair (a normal one and a see-through one) and hand either to a renderer.
//
// In scene files a material is {"color": [r, g, b] or "#rrggbb", "opacity": 0..1,
// "emission": 0..1, "name": "..."}, or just a colour.
#include <string>

#include "platform/core/fields.h"

namespace ch {

struct Material {
  Color color{0.8f, 0.8f, 0.8f, 1.f};
  float opacity = 1.f;   // multiplies color.a; below 1 the mesh draws blended, after the solid ones
  float emission = 0.f;  // 0 lit by sun and sky, 1 shows its colour unlit (glows, effects)
  std::string name;

  float alpha() const { return color.a * opacity; }
  bool transparent() const { return alpha() < 0.999f; }
  bool operator==(const Material&) const = default;
};

// "#rrggbb" or "#rrggbbaa"; throws FieldError naming the text otherwise.
Color parseHexColor(const std::string& text);

template <>
struct FieldTraits<Material> {
  static const char* name() { return "material"; }
  static void read(const nlohmann::json& j, Material& out, FieldContext& ctx);
};

}  // namespace ch
