/*
 * Makes the overlay label's fields settable from scene files and lists it with the interface
 * system from activation to deactivation. Font size and alignment go through the readers shared
 * with other text elements.
 */
#include "platform/ui/overlay_label.h"

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace ch {

CH_REGISTER_COMPONENT(OverlayLabel) {
  t.field("text", &OverlayLabel::text);
  t.field("position", &OverlayLabel::position, worldPlace());
  t.field("size", &OverlayLabel::size, atLeast(0), worldSize());
  t.custom("fontSize", "integer",
           [](OverlayLabel& l, const nlohmann::json& j, FieldContext& ctx) { l.fontSize = readFontSize(j, ctx); });
  t.field("color", &OverlayLabel::color);
  t.custom("alignment", "text alignment",
           [](OverlayLabel& l, const nlohmann::json& j, FieldContext& ctx) { l.alignment = readTextAlignment(j, ctx); });
}

void OverlayLabel::onActivation() { scene().system<UiSystem>().addOverlay(*this); }
void OverlayLabel::onDeactivation() {
  // The lookup may give null, and then there is no list to leave.
  if (auto* ui = scene().findSystem<UiSystem>()) ui->removeOverlay(*this);
}

}  // namespace ch
