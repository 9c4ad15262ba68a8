#pragma once
// An image: a sprite (by name; the renderer draws a plain rectangle when it has none) tinted
// by its colour, showing the part given by its fill amount.
#include <string>

#include "platform/ui/fill_method.h"
#include "platform/ui/graphic.h"
#include "platform/ui/screen_rect.h"

namespace ch {

class Image : public Graphic {
  CH_COMPONENT(Image)
 public:
  std::string sprite;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_; }
  // Kept within 0..1 (a NaN counts as 0).
  void setFillAmount(float amount);
  // The filled part of `rect` for the straight fills; the whole rect for radial fills.
  ScreenRect filledRect(const ScreenRect& rect) const;

 private:
  float fillAmount_ = 1.f;
};

}  // namespace ch
