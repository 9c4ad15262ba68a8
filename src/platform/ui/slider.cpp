/*
 * Keeps a slider's value within its range and shows it by moving the anchors of a fill element.
 * The stored number may lie outside the range after loading, so reads go through the same clamp as
 * setValue. Activation registers the slider with the interface system and places the fill at once,
 * so the bar is right before the next update.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace ch {

CH_REGISTER_COMPONENT(Slider) {
  t.field("minValue", &Slider::minValue, worldPlace());
  t.field("maxValue", &Slider::maxValue, worldPlace());
  t.field("wholeNumbers", &Slider::wholeNumbers);
  t.field("interactable", &Slider::interactable);
  t.custom("value", "number", [](Slider& s, const nlohmann::json& j, FieldContext& ctx) {
    float v = 0;
    FieldTraits<float>::read(j, v, ctx);
    // Stored as given; value() clamps against the range, which may be read after this field.
    s.setValueUnclamped(v);
  });
  t.custom("direction", "slider direction", [](Slider& s, const nlohmann::json& j, FieldContext& ctx) {
    std::string d;
    FieldTraits<std::string>::read(j, d, ctx);
    if (d == "leftToRight") s.direction = SliderDirection::LeftToRight;
    else if (d == "rightToLeft") s.direction = SliderDirection::RightToLeft;
    else if (d == "bottomToTop") s.direction = SliderDirection::BottomToTop;
    else if (d == "topToBottom") s.direction = SliderDirection::TopToBottom;
    else throw FieldError("unknown slider direction '" + d + "' (expected leftToRight, rightToLeft, bottomToTop or topToBottom)");
  });
  t.field("fillRect", &Slider::fillRect);
}

float Slider::clampValue(float v) const {
  // A maximum below the minimum collapses the range to minValue, so clamp never gets its limits in
  // the wrong order.
  float lo = minValue, hi = maxValue < minValue ? minValue : maxValue;
  // A NaN would pass through the comparisons and spread to the fill's anchors.
  if (std::isnan(v)) v = lo;
  v = clamp(v, lo, hi);
  // A range with no whole number inside keeps the clamped value.
  if (wholeNumbers) v = clamp(std::round(v), lo, hi);
  return v;
}

float Slider::value() const { return clampValue(value_); }

void Slider::setValue(float v) {
  // Stores the clamped number, so widening the range later does not bring back what was cut off.
  value_ = clampValue(v);
  updateVisuals();
}

float Slider::normalizedValue() const {
  // An empty or reversed range would divide by zero or flip the sign; the bar shows empty instead.
  if (maxValue <= minValue) return 0.f;
  return clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::updateVisuals() {
  // The fill element is optional; without one the slider still holds its value.
  if (!fillRect) return;
  float n = normalizedValue();
  // The fill stretches from the start edge of the bar to the value.
  switch (direction) {
    case SliderDirection::LeftToRight:
      fillRect->anchorMin.x = 0.f;
      fillRect->anchorMax.x = n;
      break;
    case SliderDirection::RightToLeft:
      fillRect->anchorMin.x = 1.f - n;
      fillRect->anchorMax.x = 1.f;
      break;
    case SliderDirection::BottomToTop:
      // Screen y runs down, so filling from the bottom moves the upper edge: at 0.25 the anchors
      // span 0.75 to 1, the lowest quarter. The x anchors are left as the scene set them.
      fillRect->anchorMin.y = 1.f - n;
      fillRect->anchorMax.y = 1.f;
      break;
    case SliderDirection::TopToBottom:
      fillRect->anchorMin.y = 0.f;
      fillRect->anchorMax.y = n;
      break;
  }
}

void Slider::onActivation() {
  scene().system<UiSystem>().addSlider(*this);
  updateVisuals();
}

void Slider::onDeactivation() {
  if (auto* ui = scene().findSystem<UiSystem>()) ui->removeSlider(*this);
}

}  // namespace ch
