#pragma once
// What interface elements that draw (images, text labels) share: a colour, and whether the
// element takes pointer hits.  An element counts as visible when its object is active, the
// component is enabled and its colour's alpha is above 0.
#include "platform/core/color.h"
#include "platform/core/component.h"

namespace ch {

class Graphic : public Component {
 public:
  Color color{};
  bool raycastTarget = true;

  bool visible() const { return isActiveAndEnabled() && color.a > 0.f; }
  // Visible and hit-testable: what "is the pointer over an interface element" counts.
  bool hitTestable() const { return visible() && raycastTarget; }

  void onActivation() override;
};

}  // namespace ch
