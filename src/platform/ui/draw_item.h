#pragma once
// One thing for the renderer to draw: an image or a text, with its screen rectangle in
// pixels (top-left origin, y down).  Plain data, so headless runs need no drawing library.
#include <string>

#include "platform/core/color.h"
#include "platform/ui/fill_method.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/text_alignment.h"

namespace ch {

class SceneObject;

struct DrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  const SceneObject* object = nullptr;
  ScreenRect rect;
  Color color;
  // images
  std::string sprite;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.f;
  ScreenRect filledRect;  // the straight fills' visible part; the whole rect for radial
  // texts
  std::string text;
  float fontSize = 0.f;  // pixels
  bool bestFit = false;  // drawn smaller where a word is wider than the rectangle
  TextAlignment alignment;
};

}  // namespace ch
