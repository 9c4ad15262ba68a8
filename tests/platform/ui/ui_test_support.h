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
#include "support/scenario.h"

namespace uitest {

using ch::test::setFields;

inline ch::RectTransform* place(ch::SceneObject& o, ch::Vec2 anchor, ch::Vec2 pivot, ch::Vec2 pos, ch::Vec2 size) {
  auto* rt = o.addComponent<ch::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

}  // namespace uitest
