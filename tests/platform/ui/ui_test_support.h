#pragma once
// Interface test helpers: a canvas scene at a chosen screen size, and setting editor fields
// from JSON through the component registry, as a scene file does.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace uitest {

// Sets each field of `values` on `c` and then resolves references, as the scene loader does.
inline void setFields(ch::Scene& scene, ch::Component& c, const nlohmann::json& values) {
  std::vector<ch::FieldContext::Fixup> fixups;
  ch::FieldContext ctx(scene, c.object(), fixups, c.object().path());
  for (auto it = values.begin(); it != values.end(); ++it) {
    const ch::FieldInfo* f = c.type().field(it.key());
    if (!f) throw ch::FieldError("no field '" + it.key() + "' on " + c.typeName());
    f->set(c, it.value(), ctx);
  }
  for (auto& fx : fixups) fx.run();
}

inline ch::RectTransform* place(ch::SceneObject& o, ch::Vec2 anchor, ch::Vec2 pivot, ch::Vec2 pos, ch::Vec2 size) {
  auto* rt = o.addComponent<ch::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

}  // namespace uitest
