#pragma once
// Short forms of the interface system's queries for game code and tests.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/draw_item.h"

namespace ch {

class Scene;

class Ui {
 public:
  // Is the screen pixel over an active, visible, hit-testable interface element?
  static bool isPointerOverElement(Scene& scene, const Vec2& pixel);
  static bool clickAt(Scene& scene, const Vec2& pixel);
  static bool clickByName(Scene& scene, const std::string& path);
  static std::vector<DrawItem> drawList(Scene& scene);
};

}  // namespace ch
