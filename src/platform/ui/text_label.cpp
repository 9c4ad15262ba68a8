/*
 * Makes a text label's content, look and hit flag settable from scene files, with font size and
 * alignment checked by the shared readers, which throw FieldError on bad input.
 */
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
  t.field("bestFit", &TextLabel::bestFit);
}

}  // namespace ch
