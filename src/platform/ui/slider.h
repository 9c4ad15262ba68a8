#pragma once
// A slider (a bar showing a value): value kept within minValue..maxValue and rounded when
// wholeNumbers is on.  The fill element's anchors follow the value, so the bar shows it.
// The value is clamped when read as well as when set, so a scene file may give value,
// minValue and maxValue in any order.
#include "platform/core/component.h"

namespace ch {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
  CH_COMPONENT(Slider)
 public:
  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  RectTransform* fillRect = nullptr;

  float value() const;
  void setValue(float v);
  // Keeps `v` as given (scene loading, before the range is known); value() still clamps.
  void setValueUnclamped(float v) { value_ = v; }
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  // Places the fill element for the current value (also done every frame by the interface system).
  void updateVisuals();

  void onActivation() override;
  void onDeactivation() override;

 private:
  float clampValue(float v) const;
  float value_ = 0.f;
};

}  // namespace ch
