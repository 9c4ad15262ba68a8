#include "building/pricecard.h"

#include <algorithm>

#include "building/unlocker.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

using ch::SceneObject;

CH_REGISTER_COMPONENT(pricecard) {
  t.field("pad", &pricecard::pad);
  t.field("coin", &pricecard::coin);
  t.field("wood", &pricecard::wood);
  t.field("stone", &pricecard::stone);
  t.field("iconSize", &pricecard::iconSize);
  t.field("padding", &pricecard::padding);
  t.field("spacing", &pricecard::spacing);
  t.field("digitWidth", &pricecard::digitWidth);
}

void pricecard::start() { layout(); }
void pricecard::lateFrameStep() { layout(); }

void pricecard::layout() {
  if (!pad) return;
  struct Entry {
    SceneObject* object;
    int remaining;
  };
  const Entry entries[] = {{coin, pad->neededcoin}, {wood, pad->neededwood}, {stone, pad->neededrock}};
  float x = padding;
  int shown = 0;
  for (const Entry& e : entries) {
    if (!e.object) continue;
    const bool show = e.remaining > 0;
    if (e.object->activeSelf() != show) e.object->setActive(show);
    if (!show) continue;
    auto* rt = e.object->getComponent<ch::RectTransform>();
    const auto* label = e.object->getComponentInChildren<ch::TextLabel>(true);
    if (!rt || !label) continue;
    const float width = iconSize + static_cast<float>(label->text.size() * label->fontSize) * digitWidth;
    if (shown > 0) x += spacing;
    rt->anchoredPosition.x = x;
    rt->sizeDelta.x = width;
    x += width;
    ++shown;
  }
  if (auto* rt = object().getComponent<ch::RectTransform>()) rt->sizeDelta.x = x + padding;
  for (ch::Graphic* g : object().getComponents<ch::Graphic>())
    if (g->enabled() != (shown > 0)) g->setEnabled(shown > 0);
}
