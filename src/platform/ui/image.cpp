/*
 * Reads an image's settings from scene files and works out which part of its rectangle a straight
 * fill shows. Fill amounts from files and from code both pass through setFillAmount(), so
 * filledRect() can rely on a value from 0 to 1.
 */
#include "platform/ui/image.h"

#include <cmath>

#include "platform/core/fields.h"

namespace ch {

CH_REGISTER_COMPONENT(Image) {
  t.field("color", &Image::color);
  t.field("raycastTarget", &Image::raycastTarget);
  t.field("sprite", &Image::sprite);
  t.custom("fillMethod", "fill method", [](Image& im, const nlohmann::json& j, FieldContext& ctx) {
    std::string s;
    FieldTraits<std::string>::read(j, s, ctx);
    try {
      im.fillMethod = parseFillMethod(s);
    } catch (const std::invalid_argument& e) {
      // Turned into a FieldError, the type the other field readers here throw for bad values.
      throw FieldError(e.what());
    }
  });
  t.custom("fillOrigin", "integer", [](Image& im, const nlohmann::json& j, FieldContext& ctx) {
    int v = 0;
    FieldTraits<int>::read(j, v, ctx);
    // Checked against the largest count: fillMethod may come later in the file.
    if (v < 0 || v > 3) throw FieldError("fill origin must be 0 to 3, got " + describeJson(j));
    im.fillOrigin = v;
  });
  t.field("fillClockwise", &Image::fillClockwise);
  t.custom("fillAmount", "number", [](Image& im, const nlohmann::json& j, FieldContext& ctx) {
    float v = 0;
    FieldTraits<float>::read(j, v, ctx);
    im.setFillAmount(v);
  });
}

// NaN is tested apart because it compares false with any bound, so a clamp built on comparisons
// cannot be relied on to catch it.
void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.f : clamp01(amount); }

ScreenRect Image::filledRect(const ScreenRect& r) const {
  float f = fillAmount_;
  // Wraps an origin too large for the method: 3 is a valid radial origin, but for a straight fill
  // it becomes 3 % 2 = 1.
  int origin = fillOrigin % fillOriginCount(fillMethod);
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      float w = r.width * f;
      // For x 100, width 200 and amount 0.25, w is 50: origin 0 covers 100 to 150, and origin 1
      // covers 250 to 300.
      return origin == 0 ? ScreenRect{r.x, r.y, w, r.height} : ScreenRect{r.x + r.width - w, r.y, w, r.height};
    }
    case FillMethod::Vertical: {
      // Origin 0 is the bottom edge; screen y grows downwards.
      float h = r.height * f;
      // For y 50, height 40 and amount 0.25, h is 10: origin 0 starts at y 80, and origin 1 at y
      // 50.
      return origin == 0 ? ScreenRect{r.x, r.y + r.height - h, r.width, h} : ScreenRect{r.x, r.y, r.width, h};
    }
    case FillMethod::Radial360:
      return r;
  }
  return r;
}

}  // namespace ch
