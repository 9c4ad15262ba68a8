#include "platform/ui/text_label.h"

#include "platform/core/fields.h"

namespace ch {

CH_REGISTER_COMPONENT(TextLabel) {
  t.field("text", &TextLabel::text);
  t.custom("fontSize", "integer",
           [](TextLabel& l, const nlohmann::json& j, FieldContext& ctx) { l.fontSize = readFontSize(j, ctx); });
  t.field("color", &TextLabel::color);
  t.field("raycastTarget", &TextLabel::raycastTarget);
  t.custom("alignment", "text alignment",
           [](TextLabel& l, const nlohmann::json& j, FieldContext& ctx) { l.alignment = readTextAlignment(j, ctx); });
  t.custom("bestFit", "flag", [](TextLabel& l, const nlohmann::json& j, FieldContext& ctx) {
    bool v = false;
    FieldTraits<bool>::read(j, v, ctx);
    if (v) throw FieldError("best fit is not supported; give the label a font size that fits");
    l.bestFit = v;
  });
}

}  // namespace ch
