/*
 * Keeps a pad's price card in step with what the pad still asks. At start it remembers each
 * graphic's alpha and each number's colour, before anything has tinted them. Every late step then
 * sizes the card, colours the numbers and sets the opacity. Colouring leaves alpha alone and
 * fading writes nothing but alpha, so the two can share the same labels.
 */
#include "building/pricecard.h"

#include <algorithm>

#include "building/unlocker.h"
#include "building/zoneupg.h"
#include "game_rules.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/world_anchor.h"

using ch::SceneObject;

CH_REGISTER_COMPONENT(pricecard) {
  t.field("pad", &pricecard::pad);
  t.field("coin", &pricecard::coin);
  t.field("wood", &pricecard::wood);
  t.field("stone", &pricecard::stone);
  t.field("iconSize", &pricecard::iconSize, rules::count(0, 1000));
  t.field("padding", &pricecard::padding, rules::count(0, 1000));
  t.field("spacing", &pricecard::spacing, rules::count(0, 1000));
  t.field("digitWidth", &pricecard::digitWidth, rules::count(0.05, 10));
  t.field("title", &pricecard::title);
  t.field("lackColor", &pricecard::lackColor);
  t.field("fadedAlpha", &pricecard::fadedAlpha, rules::fraction());
  t.field("fadeRate", &pricecard::fadeRate, rules::speed());
}

void pricecard::start() {
  if (ch::Camera* cam = scene().mainCamera()) zones_ = cam->object().getComponent<zoneupg>();
  // A pad the overview itself opens comes in unseen, not at full strength.
  if (zones_ && zones_->overview()) opacity_ = 0.f;
  std::vector<ch::Graphic*> all;
  object().getComponentsInChildren<ch::Graphic>(all, true);
  for (ch::Graphic* g : all) shades_.push_back({g, g->color.a});
  // The order is the index the pad uses for its payments (0 coin, 1 wood, 2 stone); showLacks()
  // passes the same index to the pad, so the two must stay aligned.
  SceneObject* entries[] = {coin, wood, stone};
  for (int i = 0; i < 3; ++i) {
    labels_[i] = entries[i] ? entries[i]->getComponentInChildren<ch::TextLabel>(true) : nullptr;
    if (labels_[i]) labelColors_[i] = labels_[i]->color;
  }
  layout();
  // Spread over the frames of one interval by the card's id.
  nextCoverCheck_ = scene().time() + coverCheckInterval * static_cast<double>(id() % 6) / 6.0;
}

void pricecard::lateFrameStep() {
  layout();
  showLacks();
  fade();
}

void pricecard::showLacks() {
  for (int i = 0; i < 3; ++i) {
    if (!labels_[i]) continue;
    const ch::Color want = pad && pad->lacking(i) ? lackColor : labelColors_[i];
    // Keeps the label's present alpha, which belongs to fade(); writing the whole colour would
    // undo a fade in progress.
    labels_[i]->color = ch::Color{want.r, want.g, want.b, labels_[i]->color.a};
  }
}

bool pricecard::covered() {
  ch::Camera* cam = scene().mainCamera();
  auto* rt = object().getComponent<ch::RectTransform>();
  auto* anchor = object().getComponent<ch::WorldAnchor>();
  // A card that is off screen or has no anchor counts as uncovered, which also spares the
  // raycasts.
  if (!cam || !rt || !anchor || !anchor->target || !anchor->onScreen()) return false;
  auto& physics = scene().system<ch::PhysicsWorld>();
  const ch::Vec3 eye = cam->object().position();
  // The card stands at its anchor: whatever a ray through the card meets nearer than that is
  // in front of it.
  const float cardDistance = ch::distance(eye, anchor->target->transformPoint(anchor->offset));
  const ch::ScreenRect r = rt->screenRect();
  // The centre, two points near the sides and one near an end of the height; on a card 200 wide
  // the side probes lie 30 and 170 from its edge. One blocked probe is enough to fade the card.
  const ch::Vec2 probes[] = {r.center(),
                             {r.x + r.width * 0.15f, r.y + r.height * 0.5f},
                             {r.x + r.width * 0.85f, r.y + r.height * 0.5f},
                             {r.x + r.width * 0.5f, r.y + r.height * 0.9f}};
  for (const ch::Vec2& p : probes) {
    const ch::Vec3 dir = cam->screenPointToRayDirection(p, scene().screenWidth, scene().screenHeight);
    // The ground under the card is no cover: only what stands up from it.
    if (auto hit = physics.raycast(eye, dir, cardDistance - coverMargin); hit && hit->point.y > standingHeight) return true;
  }
  return false;
}

void pricecard::fade() {
  if (shades_.empty()) return;
  if (scene().time() >= nextCoverCheck_) {
    covered_ = covered();
    nextCoverCheck_ = scene().time() + coverCheckInterval;
  }
  // The overview outranks cover: the card goes to 0 there even when something stands in front of
  // it.
  const float target = zones_ && zones_->overview() ? 0.f : covered_ ? fadedAlpha : 1.f;
  opacity_ = ch::moveTowards(opacity_, target, fadeRate * scene().deltaTime());
  // Scales the alpha remembered at start, not the current one, so repeated frames don't compound:
  // a graphic of alpha 0.5 at opacity 0.25 gets 0.125 every time.
  for (const Shade& s : shades_)
    if (s.graphic) s.graphic->color.a = s.alpha * opacity_;
}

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
    // With the default sizes and a font size of 20, "20" takes 30 + 2 * 20 * 0.7 = 58 and "5"
    // takes 44. The entries then start at 10 and 80, and the card is 134 wide.
    const float width = iconSize + static_cast<float>(label->text.size() * label->fontSize) * digitWidth;
    if (shown > 0) x += spacing;
    rt->anchoredPosition.x = x;
    rt->sizeDelta.x = width;
    x += width;
    ++shown;
  }
  if (auto* rt = object().getComponent<ch::RectTransform>()) rt->sizeDelta.x = x + padding;
  // Switches the card's own graphics rather than its object, so a later layout() can show it again
  // once the pad has put its full prices back.
  for (ch::Graphic* g : object().getComponents<ch::Graphic>())
    if (g->enabled() != (shown > 0)) g->setEnabled(shown > 0);
  // A pad whose scene names nothing shows no empty title bar.
  const auto* named = title ? title->getComponent<ch::TextLabel>() : nullptr;
  const bool titled = shown > 0 && named && !named->text.empty();
  if (title && title->activeSelf() != titled) title->setActive(titled);
}
