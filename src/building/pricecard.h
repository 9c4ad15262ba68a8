#pragma once
// The small price card under an unlock pad: one entry (icon and number) per resource still
// to pay, side by side on a backdrop that fits them.  An entry whose price is paid (or was
// never asked) is hidden and the others close up; with nothing left to pay the backdrop goes
// too.  It only shows what the pad holds: the pad keeps the prices and writes the numbers.
//
// Each entry is a container with a RectTransform (its left edge is placed on the card) and a
// TextLabel somewhere below it whose text gives the entry's width.
#include <vector>

#include "platform/core/component.h"

namespace ch {
class SceneObject;
}
class unlocker;

class pricecard : public ch::Component {
  CH_COMPONENT(pricecard)
 public:
  unlocker* pad = nullptr;
  ch::SceneObject* coin = nullptr;
  ch::SceneObject* wood = nullptr;
  ch::SceneObject* stone = nullptr;
  float iconSize = 30.f;   // card units taken by the icon before the number
  float padding = 10.f;    // card units left and right of the entries
  float spacing = 12.f;    // card units between entries
  float digitWidth = 0.7f; // width of one character of the number, in font sizes

  // Shows the entries still to pay and fits the card round them.
  void layout();

  void start() override;
  void lateFrameStep() override;
};
