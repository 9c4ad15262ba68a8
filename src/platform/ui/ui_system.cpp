/*
 * Flattens the active canvases into one back-to-front list of laid-out elements. Drawing reads
 * that list forwards and hit tests read it backwards, so the element painted last is offered the
 * pointer first; overlay labels are appended only when drawing and take no hits. Canvases and
 * overlays are held by id and looked up when needed, anchors and sliders by pointer. The late step
 * places anchors, spreads them apart and then refreshes sliders; spreading must follow placing
 * because it reads the depths, pixels and rectangles that placing stored.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay_label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/world_anchor.h"

namespace ch {

namespace {

void addId(std::vector<uint64_t>& ids, uint64_t id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}
void removeId(std::vector<uint64_t>& ids, uint64_t id) { ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end()); }

// Sibling indices from the roots: orders objects as the hierarchy lists them.
std::vector<int> hierarchyKey(const SceneObject& o) {
  // Child 2 of child 0 of the second root gets {1, 0, 2}. Vectors compare element by element, so a
  // parent's key, being a prefix of its children's, sorts before them.
  std::vector<int> key;
  const SceneObject* top = &o;
  for (const SceneObject* p = &o; p; p = p->parent()) {
    top = p;
    if (p->parent()) key.push_back(p->siblingIndex());
  }
  const auto& roots = o.scene().roots();
  key.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), top) - roots.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}

// A nested canvas that draws by its own sort order: walked as a root of its own.
bool sortsOnItsOwn(const SceneObject& o) {
  const Canvas* c = o.getComponent<Canvas>();
  if (!c || !c->isActiveAndEnabled() || !c->overrideSorting) return false;
  for (const SceneObject* p = o.parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) return true;
  return false;
}

bool hiddenByAnchor(const SceneObject& o) {
  const WorldAnchor* a = o.getComponent<WorldAnchor>();
  return a && a->isActiveAndEnabled() && !a->onScreen();
}

// Laid-out elements in two layers: those kept over a scene object by a world anchor (on the
// element or an ancestor), one group per anchored subtree with its distance from the camera,
// and those placed on the screen.
struct Layers {
  struct Group {
    float depth = 0.f;
    std::vector<UiSystem::Element> elements;
  };
  std::vector<Group> world;
  std::vector<UiSystem::Element> screen;
};

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A negative group means the screen layer. The first anchor met on the way down opens a world
// group and its descendants inherit the index, so an anchor nested inside opens none. The tint is
// passed by value, so a disabled button does not affect its siblings.
void walk(SceneObject& o, const RectTransform::Layout& layout, Layers& out, int group, Color tint) {
  if (group < 0) {
    const WorldAnchor* a = o.getComponent<WorldAnchor>();
    if (a && a->isActiveAndEnabled() && a->onScreen()) {
      out.world.push_back({a->depth(), {}});
      group = static_cast<int>(out.world.size()) - 1;
    }
  }
  if (const Button* b = o.getComponent<Button>(); b && b->isActiveAndEnabled() && !b->interactable)
    tint = times(tint, b->disabledColor);
  {
    // This reference must not outlive the block: the recursive calls below can grow out.world,
    // which moves its groups in memory.
    std::vector<UiSystem::Element>& dest = group < 0 ? out.screen : out.world[static_cast<size_t>(group)].elements;
    auto graphics = o.getComponents<Graphic>();
    if (graphics.empty()) dest.push_back({&o, layout.rect, layout.scale, nullptr, tint});
    for (Graphic* g : graphics) dest.push_back({&o, layout.rect, layout.scale, g, tint});
  }
  for (SceneObject* c : std::vector<SceneObject*>(o.children())) {
    // Skipping a child drops its whole subtree. A canvas that sorts on its own is walked from
    // elements() instead, and would be listed twice if it were entered here.
    if (!c->activeInHierarchy() || hiddenByAnchor(*c) || sortsOnItsOwn(*c)) continue;
    walk(*c, RectTransform::layoutWithin(layout, *c), out, group, tint);
  }
}

}  // namespace

void UiSystem::addCanvas(const Canvas& c) {
  addId(canvases_, c.id());
  ++canvasesVersion_;
}
void UiSystem::removeCanvas(const Canvas& c) {
  removeId(canvases_, c.id());
  // The cached order holds raw Canvas pointers, so a removal must change the version;
  // canvasOrderCurrent() tests it before following any of them.
  ++canvasesVersion_;
}
void UiSystem::addOverlay(const OverlayLabel& l) { addId(overlays_, l.id()); }
void UiSystem::removeOverlay(const OverlayLabel& l) { removeId(overlays_, l.id()); }

void UiSystem::addAnchor(WorldAnchor& a) {
  if (std::find(anchors_.begin(), anchors_.end(), &a) == anchors_.end()) anchors_.push_back(&a);
}
void UiSystem::removeAnchor(WorldAnchor& a) { std::erase(anchors_, &a); }
void UiSystem::addSlider(Slider& s) {
  if (std::find(sliders_.begin(), sliders_.end(), &s) == sliders_.end()) sliders_.push_back(&s);
}
void UiSystem::removeSlider(Slider& s) { std::erase(sliders_, &s); }

bool UiSystem::canvasOrderCurrent() const {
  if (!order_.valid || order_.canvasesVersion != canvasesVersion_) return false;
  for (size_t i = 0; i < order_.all.size(); ++i) {
    const Canvas* c = order_.all[i];
    // Only the newest parenting version is stored, so this relies on a later move giving an object
    // a higher number: with 7 stored, a canvas reporting 9 forces a new sort.
    if (c->sortOrder != order_.sortOrders[i] || c->overrideSorting != order_.overrides[i] ||
        c->object().parentingVersion() > order_.parenting)
      return false;
  }
  return true;
}

const std::vector<Canvas*>& UiSystem::sortedCanvases() const {
  if (canvasOrderCurrent()) return order_.roots;
  struct Keyed {
    Canvas* canvas;
    std::vector<int> key;
  };
  order_ = CanvasOrder{};
  std::vector<Keyed> roots;
  for (uint64_t id : canvases_) {
    auto* c = componentCast<Canvas>(scene().componentById(id));
    if (!c || !c->isActiveAndEnabled()) continue;
    order_.all.push_back(c);
    order_.sortOrders.push_back(c->sortOrder);
    order_.overrides.push_back(c->overrideSorting);
    order_.parenting = std::max(order_.parenting, c->object().parentingVersion());
    bool nested = false;
    for (const SceneObject* p = c->object().parent(); p && !nested; p = p->parent())
      nested = p->getComponent<Canvas>() != nullptr;
    // A nested canvas without its own sorting is not a root; it is left to walk(), which enters it
    // as a child.
    if (!nested || sortsOnItsOwn(c->object())) roots.push_back({c, hierarchyKey(c->object())});
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Keyed& a, const Keyed& b) {
    if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
    return a.key < b.key;
  });
  for (auto& k : roots) order_.roots.push_back(k.canvas);
  order_.canvasesVersion = canvasesVersion_;
  order_.valid = true;
  return order_.roots;
}

std::vector<UiSystem::Element> UiSystem::elements() const {
  // Everything kept over the world lies under everything placed on the screen, so a price
  // card or a name tag never covers the HUD (nor takes its hits); among the world groups the
  // nearer one is on top.  Inside each layer: canvas order, then hierarchy order.
  Layers layers;
  for (Canvas* c : sortedCanvases()) {
    SceneObject& o = c->object();
    if (!sortsOnItsOwn(o)) {
      walk(o, RectTransform::screenLayout(o), layers, -1, Color{});
      continue;
    }
    // A nested canvas drawn on its own keeps the tint its parents would have given it.
    Color tint{};
    // Starts at the parent because walk() applies a disabled Button on the canvas object itself;
    // starting at the object would tint it twice.
    for (const SceneObject* p = o.parent(); p; p = p->parent())
      if (const Button* b = p->getComponent<Button>(); b && b->isActiveAndEnabled() && !b->interactable)
        tint = times(tint, b->disabledColor);
    walk(o, RectTransform::layoutOf(o), layers, -1, tint);
  }
  std::stable_sort(layers.world.begin(), layers.world.end(),
                   [](const Layers::Group& a, const Layers::Group& b) { return a.depth > b.depth; });
  // A world group that reaches under a picture of the screen layer is left out whole: through
  // a see-through panel a card's figures would read as the panel's own ("20" beside "890").
  std::vector<ScreenRect> covers;
  for (const Element& e : layers.screen)
    if (componentCast<const Image>(e.graphic) && e.graphic->visible() && e.graphic->color.a * e.tint.a > 0.f)
      covers.push_back(e.rect);
  // One overlapping visible element drops the whole group, hits included, since elementAt() reads
  // the same list. Full rectangles are compared, so a partly filled image still covers all of its
  // own.
  auto covered = [&](const Layers::Group& g) {
    for (const Element& e : g.elements)
      if (e.graphic && e.graphic->visible())
        for (const ScreenRect& c : covers)
          if (c.overlaps(e.rect)) return true;
    return false;
  };
  std::vector<Element> out;
  for (auto& g : layers.world)
    if (!covered(g)) out.insert(out.end(), g.elements.begin(), g.elements.end());
  out.insert(out.end(), layers.screen.begin(), layers.screen.end());
  return out;
}

std::vector<DrawItem> UiSystem::drawList() const {
  std::vector<DrawItem> items;
  for (const Element& e : elements()) {
    if (!e.graphic || !e.graphic->visible()) continue;
    DrawItem d;
    d.object = e.object;
    d.rect = e.rect;
    d.color = times(e.graphic->color, e.tint);
    if (auto* im = componentCast<const Image>(e.graphic)) {
      d.kind = DrawItem::Kind::Image;
      d.sprite = im->sprite;
      d.fillMethod = im->fillMethod;
      d.fillOrigin = im->fillOrigin;
      d.fillClockwise = im->fillClockwise;
      d.fillAmount = im->fillAmount();
      d.filledRect = im->filledRect(e.rect);
    } else if (auto* tl = componentCast<const TextLabel>(e.graphic)) {
      d.kind = DrawItem::Kind::Text;
      d.text = tl->text;
      // Canvas units become pixels through the vertical scale: size 14 at scale 1.5 gives 21.
      d.fontSize = static_cast<float>(tl->fontSize) * e.scale.y;
      d.alignment = tl->alignment;
      d.bestFit = tl->bestFit;
    } else {
      // Another kind of Graphic produces no draw item, yet it stays in elements() and can still
      // take a hit.
      continue;
    }
    items.push_back(std::move(d));
  }
  for (uint64_t id : overlays_) {
    auto* l = componentCast<OverlayLabel>(scene().componentById(id));
    if (!l || !l->isActiveAndEnabled() || l->color.a <= 0.f) continue;
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.object = &l->object();
    d.rect = l->rect();
    d.color = l->color;
    d.text = l->text;
    d.fontSize = static_cast<float>(l->fontSize);
    d.alignment = l->alignment;
    items.push_back(std::move(d));
  }
  return items;
}

Graphic* UiSystem::elementAt(const Vec2& pixel) const {
  // The layout is worked out afresh on each call, so hits match the positions of this moment.
  auto els = elements();
  for (auto it = els.rbegin(); it != els.rend(); ++it)
    if (it->graphic && it->graphic->hitTestable() && it->rect.contains(pixel)) return it->graphic;
  return nullptr;
}

Button* UiSystem::buttonAt(const Vec2& pixel) const {
  Graphic* g = elementAt(pixel);
  if (!g) return nullptr;
  // The topmost element takes the hit even when it is not a button: a panel over a button
  // shields it.
  Button* b = g->object().getComponentInParent<Button>();
  // A button that cannot be clicked ends the search with nullptr, so it also shields whatever lies
  // beneath it.
  return b && b->clickable() ? b : nullptr;
}

bool UiSystem::clickAt(const Vec2& pixel) {
  Button* b = buttonAt(pixel);
  return b && b->click();
}

// Goes straight to the named object without a hit test, so a button covered by a panel still
// receives the click.
bool UiSystem::clickByName(const std::string& path) {
  SceneObject* o = scene().findPath(path);
  if (!o) throw std::invalid_argument("click: no object at '" + path + "'");
  Button* b = o->getComponent<Button>();
  if (!b) throw std::invalid_argument("click: object '" + path + "' has no Button");
  return b->click();
}

void UiSystem::frameStep(float) {
  const Input* in = scene().findSystem<Input>();
  if (!in) return;
  // The press is handled before the release, so both arriving in one frame can still make a click.
  if (in->pointerPressed()) {
    Button* b = buttonAt(in->pointerPosition());
    // An id is kept rather than a pointer, since the button may be gone before the release; 0
    // stands for a press that hit no button.
    pressedButton_ = b ? b->id() : 0;
  }
  if (in->pointerReleased()) {
    uint64_t pressed = pressedButton_;
    // Cleared before click() runs, and also when the release misses, so a press counts at most
    // once.
    pressedButton_ = 0;
    Button* b = buttonAt(in->pointerPosition());
    if (b && pressed != 0 && b->id() == pressed) b->click();
  }
}

void UiSystem::lateFrameStep(float dt) {
  // By index: placing and filling never activate anything, but stay safe if one did.
  for (size_t i = 0; i < anchors_.size(); ++i)
    if (anchors_[i]->isActiveAndEnabled()) anchors_[i]->place();
  keepAnchorsApart(dt);
  for (size_t i = 0; i < sliders_.size(); ++i)
    if (sliders_[i]->isActiveAndEnabled()) sliders_[i]->updateVisuals();
}

namespace {
// The screen rectangle an element and its active children cover.
ScreenRect coveredRect(const SceneObject& o, const ScreenRect& own) {
  Vec2 lo = own.min(), hi = own.max();
  std::vector<const SceneObject*> open(o.children().begin(), o.children().end());
  while (!open.empty()) {
    const SceneObject* c = open.back();
    open.pop_back();
    // An inactive child is dropped with everything below it; a zero-sized one is ignored only for
    // itself. A box from y 0 to 20 with a child from -10 to 0 becomes y -10, height 30.
    if (!c->activeInHierarchy()) continue;
    if (const auto* rt = c->getComponent<RectTransform>()) {
      const ScreenRect r = rt->screenRect();
      if (r.width > 0.f && r.height > 0.f) {
        lo = glm::min(lo, r.min());
        hi = glm::max(hi, r.max());
      }
    }
    open.insert(open.end(), c->children().begin(), c->children().end());
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

void UiSystem::keepAnchorsApart(float dt) {
  struct Placed {
    WorldAnchor* anchor;
    ScreenRect rect;  // where it covers without the move
  };
  std::vector<Placed> placed;
  for (WorldAnchor* a : anchors_) {
    if (!a->keepApart || !a->isActiveAndEnabled() || !a->onScreen()) continue;
    const auto* rt = a->object().getComponent<RectTransform>();
    if (!rt) continue;
    ScreenRect r = coveredRect(a->object(), rt->screenRect());
    // place() has just added the current spread, so it is taken off to get the resting position: y
    // 130 with a spread of 30 gives 100. Otherwise each goal would depend on the previous move.
    r.x -= a->spread().x;
    r.y -= a->spread().y;
    placed.push_back({a, r});
  }
  if (placed.empty()) return;
  // The nearest keep their places; each farther one moves the least way up or down that
  // clears those placed before it.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.anchor->depth() < b.anchor->depth(); });
  constexpr float kGap = 3.f;  // pixels between two elements kept apart
  const float w = static_cast<float>(scene().screenWidth), h = static_cast<float>(scene().screenHeight);
  std::vector<ScreenRect> taken;
  for (Placed& p : placed) {
    ScreenRect r = p.rect;
    const Vec2 point = p.anchor->anchoredPixel();
    const bool pointOnScreen = point.x >= 0.f && point.x <= w && point.y >= 0.f && point.y <= h;
    auto keepOnScreen = [&] {
      // An element whose point has left the screen is not clamped, so it can leave with it instead
      // of sticking to the edge.
      if (!pointOnScreen) return;
      // The inner max keeps the upper bound from falling below 0, which std::clamp requires; an
      // element wider than the screen therefore starts at x 0.
      r.x = std::clamp(r.x, 0.f, std::max(0.f, w - r.width));
      r.y = std::clamp(r.y, 0.f, std::max(0.f, h - r.height));
    };
    keepOnScreen();
    // Clearing one neighbour can run into another, so the search repeats. The limit ends a case
    // with no free place, and the last position is then accepted even if it overlaps.
    for (int tries = 0; tries < 12; ++tries) {
      const ScreenRect grown{r.x - kGap, r.y - kGap, r.width + 2.f * kGap, r.height + 2.f * kGap};
      auto hit = std::find_if(taken.begin(), taken.end(), [&](const ScreenRect& t) { return grown.overlaps(t); });
      if (hit == taken.end()) break;
      // With height 20 resting at y 100 and a neighbour at y 90 of height 20, up is 67 and down is
      // 113; down is nearer (13 against 33) and wins if it fits.
      const float up = hit->y - kGap - r.height, down = hit->y + hit->height + kGap;
      const bool canGoUp = !pointOnScreen || up >= 0.f, canGoDown = !pointOnScreen || down + r.height <= h;
      // Distances are measured from the resting place, not from the last try. A tie goes up; when
      // neither side fits, it goes down and keepOnScreen() pulls it back.
      const bool goUp = canGoUp && (!canGoDown || std::abs(up - p.rect.y) <= std::abs(down - p.rect.y));
      r.y = goUp ? up : down;
      keepOnScreen();
    }
    // Records the final place rather than the eased one, so farther elements aim clear of where
    // this one will end up. The call below is made for a zero goal too, which brings an element
    // back once its neighbour has gone.
    taken.push_back(r);
    p.anchor->spreadTowards(r.min() - p.rect.min(), dt);
  }
}

void UiSystem::pausedFrame(float dt) {
  frameStep(dt);
  lateFrameStep(dt);
}

}  // namespace ch
