/*
 * Turns anchors, pivots and local scales into pixel rectangles. A query climbs from the element to
 * its root canvas, starts with the whole screen there, and lays out each object on the way back
 * down, handing rectangle, scale and minimum button size from parent to child. Nothing is cached,
 * so each query costs a walk through the ancestors. Moving an element to a pixel runs the same
 * anchor arithmetic backwards.
 */
#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"

namespace ch {

CH_REGISTER_COMPONENT(RectTransform) {
  t.field("anchorMin", &RectTransform::anchorMin, between(0, 1));
  t.field("anchorMax", &RectTransform::anchorMax, between(0, 1));
  t.field("pivot", &RectTransform::pivot, between(-10, 10));
  t.field("anchoredPosition", &RectTransform::anchoredPosition, worldPlace());
  t.field("sizeDelta", &RectTransform::sizeDelta, worldPlace());
}

namespace {
// A canvas with no canvas above it: where layout starts.
bool isRootCanvas(const SceneObject& o) {
  if (!o.getComponent<Canvas>()) return false;
  for (const SceneObject* p = o.parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) return false;
  return true;
}
}  // namespace

RectTransform::Layout RectTransform::screenLayout(const SceneObject& canvasObject) {
  const Scene& s = canvasObject.scene();
  Layout l;
  l.rect = {0.f, 0.f, static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)};
  const Canvas* c = canvasObject.getComponent<Canvas>();
  float k = c ? c->currentScale() : 1.f;
  l.scale = {k, k};
  if (c) l.minButton = c->minButtonMillimetres * s.pixelsPerMillimetre();
  return l;
}

RectTransform::Layout RectTransform::layoutWithin(const Layout& parent, const SceneObject& object) {
  Vec2 ls(object.localScale().x, object.localScale().y);
  Layout l;
  l.scale = parent.scale * ls;
  l.minButton = parent.minButton;
  // A nested canvas left at 0 keeps the minimum inherited from above, so 0 does not switch it off
  // there.
  if (const Canvas* c = object.getComponent<Canvas>(); c && c->minButtonMillimetres > 0.f)
    l.minButton = c->minButtonMillimetres * object.scene().pixelsPerMillimetre();
  const RectTransform* rt = object.getComponent<RectTransform>();
  if (!rt) {
    // A plain container fills its parent, scaled about the centre.
    Vec2 size = parent.rect.size() * ls;
    Vec2 c = parent.rect.center();
    l.rect = {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
    return l;
  }
  Vec2 psize = parent.rect.size();
  Vec2 a0 = parent.rect.min() + rt->anchorMin * psize;
  Vec2 a1 = parent.rect.min() + rt->anchorMax * psize;
  // Anchors are fractions of the parent's pixels, while sizeDelta is in canvas units and needs the
  // parent's scale. In a 1920 x 1080 parent at scale 2, centred anchors and pivot, sizeDelta 100 x
  // 100 and anchoredPosition (10, 0) give size 200 x 200, pivot point (980, 540) and top-left
  // corner (880, 440).
  Vec2 size = ((a1 - a0) + rt->sizeDelta * parent.scale) * ls;
  Vec2 pivotPoint = a0 + (a1 - a0) * rt->pivot + rt->anchoredPosition * parent.scale;
  // Local scale is already in the size but not in the pivot point, so scaling leaves the pivot
  // where it is.
  Vec2 mn = pivotPoint - rt->pivot * size;
  if (l.minButton > 0.f && object.getComponent<Button>() && (size.x < l.minButton || size.y < l.minButton)) {
    // A button smaller than a thumb grows about its pivot; one that was on screen stays on it.
    const Vec2 grown = glm::max(size, Vec2(l.minButton));
    const Scene& s = object.scene();
    const Vec2 screen(static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight));
    const bool wasOnScreen = mn.x >= 0.f && mn.y >= 0.f && mn.x + size.x <= screen.x && mn.y + size.y <= screen.y;
    mn = pivotPoint - rt->pivot * grown;
    // A button 40 pixels wide at the left edge, grown to 60 about its centre, would start at -10
    // and is moved to 0. The inner max keeps the upper limit from going negative when the button
    // is larger than the screen.
    if (wasOnScreen) mn = glm::clamp(mn, Vec2(0.f), glm::max(screen - grown, Vec2(0.f)));
    size = grown;
  }
  l.rect = {mn.x, mn.y, size.x, size.y};
  return l;
}

RectTransform::Layout RectTransform::parentLayoutOf(const SceneObject& object) {
  // Walk up to the root canvas (or the top of the hierarchy: then the screen at scale 1),
  // then lay out downwards.
  std::vector<const SceneObject*> chain;
  const SceneObject* root = nullptr;
  for (const SceneObject* p = object.parent(); p; p = p->parent()) {
    if (isRootCanvas(*p)) {
      root = p;
      break;
    }
    // Nested canvases land in the chain like other objects, since only the root ends the climb.
    chain.push_back(p);
  }
  Layout l;
  if (root) {
    l = screenLayout(*root);
  } else {
    const Scene& s = object.scene();
    l.rect = {0.f, 0.f, static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)};
  }
  // The chain was gathered nearest parent first, so it is read in reverse: each layout needs its
  // parent's finished.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) l = layoutWithin(l, **it);
  return l;
}

RectTransform::Layout RectTransform::layoutOf(const SceneObject& object) {
  if (isRootCanvas(object)) return screenLayout(object);
  return layoutWithin(parentLayoutOf(object), object);
}

ScreenRect RectTransform::screenRect() const { return layoutOf(object()).rect; }
Vec2 RectTransform::scale() const { return layoutOf(object()).scale; }

Vec2 RectTransform::screenPosition() const {
  ScreenRect r = screenRect();
  // Taken from the finished rectangle, so it includes any shift that kept a grown button on the
  // screen.
  return r.min() + pivot * r.size();
}

void RectTransform::setScreenPosition(const Vec2& pixel) {
  Layout parent = parentLayoutOf(object());
  Vec2 psize = parent.rect.size();
  Vec2 a0 = parent.rect.min() + anchorMin * psize;
  Vec2 a1 = parent.rect.min() + anchorMax * psize;
  Vec2 ref = a0 + (a1 - a0) * pivot;
  Vec2 k = parent.scale;
  // Solves the pivot point formula of layoutWithin for anchoredPosition: at scale 2, with the
  // anchor reference at 960, pixel 1000 gives 20. An axis with zero scale cannot be solved and
  // gets 0.
  anchoredPosition = {k.x != 0.f ? (pixel.x - ref.x) / k.x : 0.f, k.y != 0.f ? (pixel.y - ref.y) / k.y : 0.f};
}

}  // namespace ch
