#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay_label.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_test_support.h"
#include "platform/ui/world_anchor.h"

using namespace ch;

namespace {

// Scaled layouts give fractions that floats cannot hold exactly, hence a tolerance of a thousandth
// of a pixel.
void expectRect(const ScreenRect& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_NEAR(r.x, x, 1e-3f) << what;
  EXPECT_NEAR(r.y, y, 1e-3f) << what;
  EXPECT_NEAR(r.width, w, 1e-3f) << what;
  EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

// A HUD made for 1920 x 1080: a 200 x 100 button 20 units in from the bottom-right corner,
// a 50-unit stripe across the top, and a label centred in the stripe.
struct Hud {
  Scene scene;
  SceneObject* canvas = scene.createObject("Canvas");
  RectTransform* corner = nullptr;
  RectTransform* stripe = nullptr;
  RectTransform* label = nullptr;
  // The canvas keeps its default reference size and match setting, and the expected numbers rest
  // on those being 1920 x 1080 and matching the height. Passing another screen size therefore
  // changes the scale alone.
  Hud(int w, int h) {
    scene.screenWidth = w;
    scene.screenHeight = h;
    canvas->addComponent<Canvas>();
    corner = uitest::place(*scene.createObject("Corner", canvas), {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    SceneObject* top = scene.createObject("Top", canvas);
    stripe = top->addComponent<RectTransform>();
    // The anchors span the parent's full width, so a sizeDelta of 0 across means exactly as wide
    // as the parent, while the 50 is a plain height because both anchors share y = 0.
    stripe->anchorMin = {0, 0};
    stripe->anchorMax = {1, 0};
    stripe->pivot = {0.5f, 0};
    stripe->sizeDelta = {0, 50};
    label = uitest::place(*scene.createObject("Title", top), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 40});
  }
};

TEST(Layout, AnchoredRectanglesScaleWithTheScreen) {
  {
    Hud h(1920, 1080);
    // Anchor and pivot are both the bottom-right corner: the right edge is 1920 - 20 = 1900 and
    // the left 1900 - 200 = 1700; the bottom is 1080 - 20 = 1060 and the top 960.
    expectRect(h.corner->screenRect(), 1700, 960, 200, 100, "corner at the reference size");
    expectRect(h.stripe->screenRect(), 0, 0, 1920, 50, "stripe at the reference size");
    // Centred in the stripe at (960, 25), so the corner is 960 - 150 = 810 and 25 - 20 = 5.
    expectRect(h.label->screenRect(), 810, 5, 300, 40, "label at the reference size");
  }
  {
    Hud h(1280, 720);  // two thirds of the reference height
    const float k = 720.f / 1080.f;
    // Offsets shrink along with sizes, but the anchor stays on the real screen corner: x is 1280 -
    // 13.33 - 133.33 = 1133.33.
    expectRect(h.corner->screenRect(), 1280 - 20 * k - 200 * k, 720 - 20 * k - 100 * k, 200 * k, 100 * k, "corner at 1280 x 720");
    expectRect(h.stripe->screenRect(), 0, 0, 1280, 50 * k, "stripe at 1280 x 720");
    expectRect(h.label->screenRect(), 640 - 150 * k, 25 * k - 20 * k, 300 * k, 40 * k, "label at 1280 x 720");
    EXPECT_FLOAT_EQ(h.label->scale().x, k);
  }
}

// The scale of a canvas with a 1920 x 1080 reference (or `reference`) on a w x h screen.
float canvasScale(int w, int h, float match, bool follow = false, Vec2 reference = {1920, 1080}) {
  Scene scene;
  scene.screenWidth = w;
  scene.screenHeight = h;
  auto* cv = scene.createObject("Canvas")->addComponent<Canvas>();
  cv->referenceResolution = reference;
  cv->matchWidthOrHeight = match;
  cv->followOrientation = follow;
  return cv->currentScale();
}

TEST(Layout, CanvasScaleBlendsWidthAndHeight) {
  struct Case {
    int w, h;
    float match, expect;
  };
  const Case cases[] = {
      {1920, 1080, 1.f, 1.f}, {960, 1080, 0.f, 0.5f},
      {960, 1080, 1.f, 1.f},  {960, 1080, 0.5f, std::sqrt(0.5f)},  // halfway in log space
      {3840, 540, 0.5f, 1.f},                                      // twice as wide, half as high: they cancel out
  };
  for (const auto& c : cases)
    EXPECT_NEAR(canvasScale(c.w, c.h, c.match), c.expect, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
}

TEST(Layout, ACanvasFollowingOrientationMatchesTheSameSideWhenTheScreenTurns) {
  struct Case {
    int w, h;
    float match;
    bool follow;
    float expect;
  };
  const Case cases[] = {
      {1280, 720, 1.f, true, 720.f / 1080.f},    // landscape: as without the rule
      {720, 1280, 1.f, true, 720.f / 1080.f},    // upright: the width is the short side now
      {720, 1280, 1.f, false, 1280.f / 1080.f},  // without the rule the long side is matched
      {1080, 2340, 1.f, true, 1.f},              // a tall phone upright ...
      {2340, 1080, 1.f, true, 1.f},              // ... and on its side
      {1080, 2340, 0.f, true, 2340.f / 1920.f},  // matched to the long side either way
      {2340, 1080, 0.f, true, 2340.f / 1920.f},
      {1000, 1000, 1.f, true, 1000.f / 1080.f},  // a square screen has no orientation
  };
  for (const auto& c : cases)
    EXPECT_NEAR(canvasScale(c.w, c.h, c.match, c.follow), c.expect, 1e-5f)
        << c.w << "x" << c.h << " match " << c.match << " follow " << c.follow;
  // A portrait reference turns too: a layout made upright (matched to its width, the short
  // side), shown on a landscape screen.
  EXPECT_NEAR(canvasScale(1280, 720, 0.f, true, {1080, 1920}), 720.f / 1080.f, 1e-5f);
  // The corner of a 1920 x 1080 layout lands at the same pixel size upright.
  Hud upright(720, 1280);
  upright.canvas->getComponent<Canvas>()->followOrientation = true;
  const float k = 720.f / 1080.f;
  expectRect(upright.corner->screenRect(), 720 - 220 * k, 1280 - 120 * k, 200 * k, 100 * k, "corner upright");
}

TEST(Layout, ScreenPositionPutsThePivotOnThePixelInsideScaledParents) {
  Hud h(1280, 720);
  SceneObject* base = h.scene.createObject("Base", h.scene.findPath("Canvas/Corner"));
  // The parent's scale of 2 multiplies the canvas scale of 2/3, so the child ends at 4/3 and its
  // 60 units cover 80 pixels.
  h.scene.findPath("Canvas/Corner")->setLocalScale({2, 2, 1});
  auto* rt = uitest::place(*base, {0.3f, 0.7f}, {0.5f, 0.5f}, {10, 10}, {60, 60});
  // The target pixel has to be converted back through the parent's scale and the off-centre
  // anchor; reading the position afterwards checks the round trip.
  rt->setScreenPosition({321, 123});
  Vec2 p = rt->screenPosition();
  EXPECT_NEAR(p.x, 321.f, 1e-3f);
  EXPECT_NEAR(p.y, 123.f, 1e-3f);
  EXPECT_NEAR(rt->scale().x, 2.f * 720.f / 1080.f, 1e-5f);
  EXPECT_NEAR(rt->screenRect().width, 60.f * rt->scale().x, 1e-3f);
}

TEST(Layout, DrawListIsInDrawOrderWithPixelsAndText) {
  Hud h(1280, 720);
  auto* img = h.scene.findPath("Canvas/Corner")->addComponent<Image>();
  img->sprite = "button";
  img->setFillAmount(0.5f);
  auto* text = h.label->object().addComponent<TextLabel>();
  text->text = "Level 3";
  text->fontSize = 30;
  text->alignment = TextAlignment::parse("middle-center");
  SceneObject* hidden = h.scene.createObject("Hidden", h.canvas);
  // Fully transparent, so it must be left out of the list although its object is active.
  hidden->addComponent<Image>()->color.a = 0.f;
  h.scene.runFrames(1);
  auto items = Ui::drawList(h.scene);
  // The stripe has a rectangle but no graphic and adds no item either. The image comes first
  // because Corner was created before Top.
  ASSERT_EQ(items.size(), 2u);  // the transparent image is not drawn
  EXPECT_EQ(items[0].kind, DrawItem::Kind::Image);
  EXPECT_EQ(items[0].sprite, "button");
  // The full rectangle is still reported next to the filled one, about 133.3 pixels wide against
  // 66.7.
  EXPECT_NEAR(items[0].filledRect.width, items[0].rect.width * 0.5f, 1e-3f);
  EXPECT_EQ(items[1].kind, DrawItem::Kind::Text);
  EXPECT_EQ(items[1].text, "Level 3");
  EXPECT_NEAR(items[1].fontSize, 20.f, 1e-4f);  // 30 units at two thirds
  EXPECT_EQ(items[1].alignment.name(), "middle-center");
}

TEST(Layout, OverlayLabelDrawsInPixelsWithoutACanvas) {
  Scene scene;
  scene.screenHeight = 1080;
  auto* l = scene.createObject("FrameTime")->addComponent<OverlayLabel>();
  // Integer arithmetic: 1080 * 2 / 100 is 2160 / 100 = 21, with the fraction dropped. Dividing 2
  // by 100 first would give 0.
  int size = scene.screenHeight * 2 / 100;
  l->position = {0, 0};
  l->size = {static_cast<float>(scene.screenWidth), static_cast<float>(size)};
  l->fontSize = size;
  l->color = {0, 0, 0.5f, 1};
  l->text = "16.7 ms (60 fps)";
  scene.runFrames(1);
  auto items = Ui::drawList(scene);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].fontSize, 21.f);
  EXPECT_EQ(items[0].rect, (ScreenRect{0, 0, 1280, 21}));
  EXPECT_EQ(items[0].color, (Color{0, 0, 0.5f, 1}));
  EXPECT_FALSE(Ui::isPointerOverElement(scene, {5, 5})) << "an overlay label takes no hits";
  // Switching the object off empties the list without another frame.
  l->object().setActive(false);
  EXPECT_TRUE(Ui::drawList(scene).empty());
}

TEST(Layout, WorldAnchoredBarFollowsItsTargetAndHidesBehindTheCamera) {
  Scene scene;
  SceneObject* camObj = scene.createObject("Camera");
  camObj->setTag("MainCamera");
  camObj->addComponent<Camera>();
  SceneObject* enemy = scene.createObject("Enemy");
  // Straight ahead of the camera, so it projects to the screen centre (640, 360); the offset of
  // -30 then lifts the bar to y = 330.
  enemy->setPosition({0, 0, 10});
  SceneObject* canvas = scene.createObject("Canvas");
  canvas->addComponent<Canvas>()->referenceResolution = {1280, 720};
  SceneObject* bar = scene.createObject("HealthBar", canvas);
  auto* rt = uitest::place(*bar, {0, 0}, {0.5f, 0.5f}, {0, 0}, {80, 10});
  bar->addComponent<Image>();
  auto* anchor = bar->addComponent<WorldAnchor>();
  anchor->target = enemy;
  anchor->screenOffset = {0, -30};
  scene.runFrames(1);
  Vec2 p = rt->screenPosition();
  EXPECT_NEAR(p.x, 640.f, 1e-3f);
  EXPECT_NEAR(p.y, 330.f, 1e-3f);
  EXPECT_TRUE(Ui::isPointerOverElement(scene, {640, 330}));

  enemy->setPosition(Vec3(3, 0, 10));
  scene.runFrames(1);
  EXPECT_GT(rt->screenPosition().x, 640.f);  // moved right with the target

  enemy->setPosition({0, 0, -5});  // behind the camera
  // The frame lets the anchor notice that its target is behind the camera. From then on the bar is
  // neither drawn nor hit, though its object was never deactivated.
  scene.runFrames(1);
  EXPECT_FALSE(anchor->onScreen());
  EXPECT_TRUE(Ui::drawList(scene).empty());
  EXPECT_FALSE(Ui::isPointerOverElement(scene, {640, 330}));
}

// A HUD bar and two price cards kept over scene objects, their canvas sorted above the HUD's
// and the far card later in the hierarchy: the HUD still draws last, the near card draws over
// the far one, and a card that reaches under the bar is left out (through a see-through bar
// its figures would read as the bar's own).
TEST(Layout, WorldAnchoredCardsDrawUnderTheHudNearestOnTop) {
  Scene scene;
  SceneObject* camObj = scene.createObject("Camera");
  camObj->setTag("MainCamera");
  camObj->addComponent<Camera>();
  SceneObject* hudCanvas = scene.createObject("HUD");
  hudCanvas->addComponent<Canvas>()->referenceResolution = {1280, 720};
  SceneObject* bar = scene.createObject("XP Bar", hudCanvas);
  auto* barPlace = uitest::place(*bar, {0.5f, 0.f}, {0.5f, 0.f}, {0, 10}, {400, 40});  // at the top, clear of the cards
  bar->addComponent<Image>();

  SceneObject* cards = scene.createObject("Cards");
  auto* cardCanvas = cards->addComponent<Canvas>();
  cardCanvas->referenceResolution = {1280, 720};
  cardCanvas->sortOrder = 5;
  auto card = [&](const char* name, float distance) {
    SceneObject* pad = scene.createObject(std::string(name) + " Pad");
    pad->setPosition({0, 0, distance});
    SceneObject* c = scene.createObject(name, cards);
    uitest::place(*c, {0, 0}, {0.5f, 0.5f}, {0, 0}, {120, 60});
    c->addComponent<Image>();
    SceneObject* price = scene.createObject("Price", c);
    auto* text = price->addComponent<TextLabel>();
    text->text = name;
    text->raycastTarget = false;
    c->addComponent<WorldAnchor>()->target = pad;
    return c;
  };
  SceneObject* nearCard = card("Near", 8.f);
  SceneObject* farCard = card("Far", 20.f);
  scene.runFrames(1);

  auto items = Ui::drawList(scene);
  std::vector<const SceneObject*> order;
  for (const DrawItem& d : items) order.push_back(d.object);
  const SceneObject* farPrice = farCard->children()[0];
  const SceneObject* nearPrice = nearCard->children()[0];
  EXPECT_EQ(order, (std::vector<const SceneObject*>{farCard, farPrice, nearCard, nearPrice, bar}))
      << "far card, near card (each with its price), then the HUD";
  const Vec2 nearAt = nearCard->getComponent<RectTransform>()->screenRect().center();
  ASSERT_NE(scene.system<UiSystem>().elementAt(nearAt), nullptr);
  EXPECT_EQ(&scene.system<UiSystem>().elementAt(nearAt)->object(), nearCard) << "the near card is on top";

  // The bar moved over the cards: they are left out, and the bar takes the hit.
  barPlace->anchorMin = barPlace->anchorMax = {0.5f, 0.5f};
  barPlace->pivot = {0.5f, 0.5f};
  barPlace->anchoredPosition = nearAt - Vec2(640.f, 360.f);
  scene.runFrames(1);
  items = Ui::drawList(scene);
  ASSERT_EQ(items.size(), 1u) << "only the bar";
  EXPECT_EQ(items[0].object, bar);
  EXPECT_EQ(&scene.system<UiSystem>().elementAt(nearAt)->object(), bar) << "the HUD takes the hit";
  barPlace->anchorMin = barPlace->anchorMax = barPlace->pivot = {0.5f, 0.f};
  barPlace->anchoredPosition = {0, 10};

  // Moving the pads swaps the cards: the order follows the distance, not the hierarchy.
  scene.findPath("Near Pad")->setPosition({0, 0, 30});
  scene.runFrames(1);
  items = Ui::drawList(scene);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].object, nearCard);
  EXPECT_EQ(items[2].object, farCard);
  EXPECT_EQ(items[4].object, bar);
}

// A panel early in the HUD with a canvas of its own that overrides sorting draws over a bar
// listed after it and takes the hit there; without the override it stays under the bar.
TEST(Layout, NestedCanvasThatOverridesSortingDrawsByItsOwnOrder) {
  Scene scene;
  scene.screenWidth = 1280;
  scene.screenHeight = 720;
  SceneObject* hud = scene.createObject("HUD");
  hud->addComponent<Canvas>()->referenceResolution = {1280, 720};
  SceneObject* panel = scene.createObject("Panel", hud);
  uitest::place(*panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
  panel->addComponent<Image>();
  auto* own = panel->addComponent<Canvas>();
  // Has no effect until overrideSorting is set, as the first order check shows.
  own->sortOrder = 2;
  SceneObject* button = scene.createObject("Button", panel);
  uitest::place(*button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
  button->addComponent<Image>();
  SceneObject* bar = scene.createObject("Bar", hud);
  uitest::place(*bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 40});
  bar->addComponent<Image>();
  scene.runFrames(1);

  // Reads a new draw list on each call, so it reflects the frame run just before.
  auto order = [&] {
    std::vector<const SceneObject*> out;
    for (const DrawItem& d : Ui::drawList(scene)) out.push_back(d.object);
    return out;
  };
  EXPECT_EQ(order(), (std::vector<const SceneObject*>{panel, button, bar})) << "nested without the override: hierarchy order";

  own->overrideSorting = true;
  scene.runFrames(1);
  EXPECT_EQ(order(), (std::vector<const SceneObject*>{bar, panel, button}));
  // Panel, button and bar overlap at the centre, and the hit goes to the button, the last one
  // drawn.
  EXPECT_EQ(&scene.system<UiSystem>().elementAt({640, 360})->object(), button);
  // The override changes sorting but not layout: centred in the panel, the 100-wide button still
  // starts at 640 - 50 = 590.
  EXPECT_NEAR(button->getComponent<RectTransform>()->screenRect().x, 590.f, 1e-3f) << "laid out in its place in the HUD";

  // The button goes with its inactive parent, leaving the bar alone.
  panel->setActive(false);
  scene.runFrames(1);
  EXPECT_EQ(order(), (std::vector<const SceneObject*>{bar}));
}

}  // namespace
