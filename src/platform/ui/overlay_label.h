#pragma once
// A text label drawn straight in screen pixels, above every canvas, without a canvas: for
// diagnostics such as a frame-time readout.  The rectangle is in pixels from the top-left.
#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/text_alignment.h"

namespace ch {

class OverlayLabel : public Component {
  CH_COMPONENT(OverlayLabel)
 public:
  std::string text;
  Vec2 position{0.f, 0.f};
  Vec2 size{200.f, 20.f};
  int fontSize = 14;  // pixels
  Color color{};
  TextAlignment alignment{};

  ScreenRect rect() const { return {position.x, position.y, size.x, size.y}; }

  void onActivation() override;
  void onDeactivation() override;
};

}  // namespace ch
