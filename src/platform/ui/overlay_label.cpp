#include "platform/ui/overlay_label.h"

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace ch {

CH_REGISTER_COMPONENT(OverlayLabel) {
  t.field("text", &OverlayLabel::text);
  t.field("position", &OverlayLabel::position);
  t.field("size", &OverlayLabel::size);
  t.custom("fontSize", "integer", [](OverlayLabel& l, const nlohmann::json& j, FieldContext& ctx) {
    int v = 0;
    FieldTraits<int>::read(j, v, ctx);
    if (v <= 0) throw FieldError("font size must be positive, got " + describeJson(j));
    l.fontSize = v;
  });
  t.field("color", &OverlayLabel::color);
  t.custom("alignment", "text alignment", [](OverlayLabel& l, const nlohmann::json& j, FieldContext& ctx) {
    std::string s;
    FieldTraits<std::string>::read(j, s, ctx);
    try {
      l.alignment = TextAlignment::parse(s);
    } catch (const std::invalid_argument& e) {
      throw FieldError(e.what());
    }
  });
}

void OverlayLabel::onActivation() { scene().system<UiSystem>().addOverlay(*this); }
void OverlayLabel::onDeactivation() {
  if (auto* ui = scene().findSystem<UiSystem>()) ui->removeOverlay(*this);
}

}  // namespace ch
