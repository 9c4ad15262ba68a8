#include "platform/ui/text_label.h"

#include "platform/core/fields.h"

namespace ch {

CH_REGISTER_COMPONENT(TextLabel) {
  t.field("text", &TextLabel::text);
  t.custom("fontSize", "integer", [](TextLabel& l, const nlohmann::json& j, FieldContext& ctx) {
    int v = 0;
    FieldTraits<int>::read(j, v, ctx);
    if (v <= 0) throw FieldError("font size must be positive, got " + describeJson(j));
    l.fontSize = v;
  });
  t.field("color", &TextLabel::color);
  t.field("raycastTarget", &TextLabel::raycastTarget);
  t.custom("alignment", "text alignment", [](TextLabel& l, const nlohmann::json& j, FieldContext& ctx) {
    std::string s;
    FieldTraits<std::string>::read(j, s, ctx);
    try {
      l.alignment = TextAlignment::parse(s);
    } catch (const std::invalid_argument& e) {
      throw FieldError(e.what());
    }
  });
  t.custom("bestFit", "flag", [](TextLabel& l, const nlohmann::json& j, FieldContext& ctx) {
    bool v = false;
    FieldTraits<bool>::read(j, v, ctx);
    if (v) throw FieldError("best fit is not supported; give the label a font size that fits");
    l.bestFit = v;
  });
}

}  // namespace ch
