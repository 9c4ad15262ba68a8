/*
 * Drives a UI button from wiring to click by building a small scene, running frames and counting
 * the calls that reach a receiver component. The receiver's methods are registered by name, so
 * wiring given as scene data or through addListener can find them. Clicks arrive by object path,
 * by screen position, or as device pointer events that take effect while frames run. The tests for
 * dimming and for growth on dense screens read the draw list and the screen rectangle as well,
 * since those results show in what is laid out and drawn.
 */
#include <gtest/gtest.h>

#include "platform/core/fields.h"
#include "platform/input/device_input_source.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_test_support.h"

// A game-side receiver of button calls.
class ClickReceiver : public ch::Component {
  CH_COMPONENT(ClickReceiver)
 public:
  int casts = 0, follows = 0;
  void cast() { ++casts; }
  void follow() { ++follows; }
};
// The strings are what wiring looks up, so renaming a C++ method leaves scene data working as long
// as its string stays. A name not listed here, such as "dance" in the tests below, is refused.
CH_REGISTER_COMPONENT(ClickReceiver) {
  t.method("cast", &ClickReceiver::cast);
  t.method("follow", &ClickReceiver::follow);
}

using namespace ch;

namespace {

// A 1280 x 720 screen with a canvas at the same reference size (one unit = one pixel), a
// HUD object with the receiver, and a 200 x 100 button whose top-left corner is at (100, 100).
struct ButtonScene {
  // Members initialise in declaration order: the scene must come first, the canvas before its two
  // children, and hud before the receiver that is added to it.
  Scene scene;
  SceneObject* canvas = scene.createObject("Canvas");
  SceneObject* hud = scene.createObject("HUD", canvas);
  SceneObject* button = scene.createObject("Cast", canvas);
  ClickReceiver* receiver = hud->addComponent<ClickReceiver>();
  Button* b = nullptr;
  Image* image = nullptr;

  ButtonScene() {
    // The reference is set because a Canvas otherwise assumes 1920 x 1080, which would shrink the
    // button and move it away from the pixels the tests click.
    canvas->addComponent<Canvas>()->referenceResolution = {1280, 720};
    uitest::place(*button, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    image = button->addComponent<Image>();
    b = button->addComponent<Button>();
  }
  // Resolves the names against the scene as it stands, so the target object and its component must
  // exist before this is called; a name that does not resolve throws FieldError.
  void wire(const nlohmann::json& calls) { uitest::setFields(scene, *b, {{"onClick", calls}}); }
};

TEST(Button, WiredCallsRunInOrderWhenClickedByName) {
  ButtonScene s;
  // The same call is listed twice on purpose: duplicates are not merged, so one click gives two
  // casts and one follow.
  s.wire({{{"object", "Canvas/HUD"}, {"component", "ClickReceiver"}, {"method", "cast"}},
          {{"object", "Canvas/HUD"}, {"component", "ClickReceiver"}, {"method", "follow"}},
          {{"object", "Canvas/HUD"}, {"component", "ClickReceiver"}, {"method", "cast"}}});
  s.scene.runFrames(1);
  EXPECT_TRUE(Ui::clickByName(s.scene, "Canvas/Cast"));
  EXPECT_EQ(s.receiver->casts, 2);
  EXPECT_EQ(s.receiver->follows, 1);
  // A path with no object, or an object with no Button, throws; a false return is kept for a
  // button that exists but cannot be clicked.
  EXPECT_THROW(Ui::clickByName(s.scene, "Canvas/Nothing"), std::invalid_argument);
  EXPECT_THROW(Ui::clickByName(s.scene, "Canvas/HUD"), std::invalid_argument);  // no Button there
}

TEST(Button, UnknownWiringStopsTheLoadNamingIt) {
  struct Case {
    nlohmann::json call;
    std::string mentions;
  };
  // The first three cases spoil one name each and expect it quoted in the error; the last leaves
  // out the component key, so the message has to name the key itself.
  const Case cases[] = {
      {{{"object", "Canvas/Nobody"}, {"component", "ClickReceiver"}, {"method", "cast"}}, "Canvas/Nobody"},
      {{{"object", "Canvas/HUD"}, {"component", "Player"}, {"method", "cast"}}, "Player"},
      {{{"object", "Canvas/HUD"}, {"component", "ClickReceiver"}, {"method", "dance"}}, "dance"},
      {{{"object", "Canvas/HUD"}, {"method", "cast"}}, "component"},
  };
  for (const auto& c : cases) {
    ButtonScene s;
    try {
      s.wire(nlohmann::json::array({c.call}));
      // ADD_FAILURE records the problem and lets the loop go on, where FAIL would return and leave
      // the remaining cases untried.
      ADD_FAILURE() << "accepted " << c.call.dump();
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

TEST(Button, ClickByPositionHitsOnlyInsideAndOnlyWhenInteractable) {
  ButtonScene s;
  s.b->addListener(*s.receiver, "cast");
  EXPECT_THROW(s.b->addListener(*s.receiver, "dance"), std::invalid_argument);
  s.scene.runFrames(1);
  // The button covers x from 100 to 300, so 99 is one pixel outside its left edge.
  EXPECT_FALSE(Ui::clickAt(s.scene, {99, 150}));
  EXPECT_TRUE(Ui::clickAt(s.scene, {150, 150}));
  EXPECT_EQ(s.receiver->casts, 1);
  // No frame runs after this change, so the flag has to be read at the moment of the click, by
  // position and by name alike.
  s.b->interactable = false;
  EXPECT_FALSE(Ui::clickAt(s.scene, {150, 150}));
  EXPECT_FALSE(Ui::clickByName(s.scene, "Canvas/Cast"));
  EXPECT_EQ(s.receiver->casts, 1);
}

TEST(Button, PanelDrawnOverAButtonTakesTheClick) {
  ButtonScene s;
  s.b->addListener(*s.receiver, "cast");
  // The panel covers x from 0 to 160 and has no Button, yet its Image alone is enough to block the
  // click at x = 150; x = 250 is clear of it.
  SceneObject* panel = s.scene.createObject("Panel", s.canvas);  // a later sibling: drawn on top
  uitest::place(*panel, {0, 0}, {0, 0}, {0, 0}, {160, 720});
  panel->addComponent<Image>();
  s.scene.runFrames(1);
  EXPECT_FALSE(Ui::clickAt(s.scene, {150, 150}));  // under the panel
  EXPECT_TRUE(Ui::clickAt(s.scene, {250, 150}));   // beside it
  EXPECT_EQ(s.receiver->casts, 1);
}

TEST(Button, PointerReleasedOverTheButtonItWentDownOnClicksIt) {
  ButtonScene s;
  s.b->addListener(*s.receiver, "cast");
  auto device = std::make_shared<DeviceInputSource>();
  Input& input = s.scene.system<Input>();
  input.setSource(device);
  s.scene.runFrames(1);

  auto ev = [](InputEvent::Kind k, Vec2 p) {
    InputEvent e;
    e.kind = k;
    e.position = p;
    return e;
  };
  // Down and up on the button, a few frames apart.
  device->applyDeviceEvent(ev(InputEvent::Kind::PointerDown, {150, 150}));
  // Three frames pass with the pointer held, so a button that fired on press, or repeated while
  // held, would already show here. The release then lands on a different pixel of the same button,
  // which still counts.
  s.scene.runFrames(3);
  EXPECT_EQ(s.receiver->casts, 0) << "clicks on release, not on press";
  device->applyDeviceEvent(ev(InputEvent::Kind::PointerUp, {160, 140}));
  s.scene.runFrames(1);
  EXPECT_EQ(s.receiver->casts, 1);
  // Down on the button, dragged off and released beside it: no click.
  device->applyDeviceEvent(ev(InputEvent::Kind::PointerDown, {150, 150}));
  s.scene.runFrames(1);
  device->applyDeviceEvent(ev(InputEvent::Kind::PointerMove, {500, 500}));
  // The move and the release reach the same frame, so the release position has to decide the click
  // even though no frame saw the pointer in between.
  device->applyDeviceEvent(ev(InputEvent::Kind::PointerUp, {500, 500}));
  s.scene.runFrames(1);
  // Down beside and released on it: no click either.
  device->applyDeviceEvent(ev(InputEvent::Kind::PointerDown, {500, 500}));
  s.scene.runFrames(1);
  device->applyDeviceEvent(ev(InputEvent::Kind::PointerUp, {150, 150}));
  s.scene.runFrames(1);
  EXPECT_EQ(s.receiver->casts, 1);
  // A tap within one frame still clicks.
  device->applyDeviceEvent(ev(InputEvent::Kind::PointerDown, {150, 150}));
  // Both events are applied before the frame runs; keeping just the latest pointer state would
  // lose the press and with it the click.
  device->applyDeviceEvent(ev(InputEvent::Kind::PointerUp, {150, 150}));
  s.scene.runFrames(1);
  EXPECT_EQ(s.receiver->casts, 2);
}

TEST(Button, TargetThatIsGoneIsSkipped) {
  ButtonScene s;
  s.b->addListener(*s.receiver, "cast");
  Button::Call stale = s.b->onClick.front();
  stale.componentId = 999999;  // no component has this id
  // The stale call goes in front of the good one, so giving up at the first missing target would
  // leave casts at 0 instead of 1.
  s.b->onClick.insert(s.b->onClick.begin(), stale);
  s.scene.runFrames(1);
  EXPECT_TRUE(Ui::clickByName(s.scene, "Canvas/Cast"));
  EXPECT_EQ(s.receiver->casts, 1);
}

}  // namespace

namespace {

TEST(Button, OneThatCannotBePressedDrawsDimmedWithEverythingInsideIt) {
  ButtonScene s;
  SceneObject* label = s.scene.createObject("Price", s.button);
  uitest::place(*label, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  label->addComponent<TextLabel>()->text = "30";
  SceneObject* beside = s.scene.createObject("Beside", s.canvas);
  uitest::place(*beside, {0, 0}, {0, 0}, {400, 100}, {50, 50});
  beside->addComponent<Image>();
  s.b->disabledColor = Color{0.5f, 0.5f, 0.5f, 0.8f};
  s.scene.runFrames(1);
  // Fetches the draw list anew on each use and no frame runs between the checks, so changes to the
  // button must show in the very next list. An object that is not drawn records a failure and
  // yields a default colour.
  auto colourOf = [&](const SceneObject* o) {
    for (const DrawItem& d : s.scene.system<UiSystem>().drawList())
      if (d.object == o) return d.color;
    ADD_FAILURE() << o->name() << " not drawn";
    return Color{};
  };
  EXPECT_EQ(colourOf(s.button), (Color{1.f, 1.f, 1.f, 1.f}));
  s.b->interactable = false;
  EXPECT_EQ(colourOf(s.button), (Color{0.5f, 0.5f, 0.5f, 0.8f}));
  EXPECT_EQ(colourOf(label), (Color{0.5f, 0.5f, 0.5f, 0.8f})) << "its contents dim with it";
  EXPECT_EQ(colourOf(beside), (Color{1.f, 1.f, 1.f, 1.f})) << "its neighbours do not";
  // The button is still not interactable here; switching the component off is what lifts the
  // dimming, so the tint needs an enabled Button.
  s.b->setEnabled(false);
  EXPECT_EQ(colourOf(s.button), (Color{1.f, 1.f, 1.f, 1.f})) << "a switched-off button is just a picture";
}

}  // namespace

namespace {

// On a dense screen a small button grows about its pivot to the canvas's least size in
// millimetres, and takes hits over all of it; on a desktop monitor's density it stays.
TEST(Button, GrowsToTheCanvasLeastSizeAtTheScreensDensity) {
  ButtonScene s;
  s.canvas->getComponent<Canvas>()->minButtonMillimetres = 9.f;
  s.wire({{{"object", "Canvas/HUD"}, {"component", "ClickReceiver"}, {"method", "cast"}}});
  RectTransform* rt = s.button->getComponent<RectTransform>();
  rt->sizeDelta = {40.f, 20.f};
  rt->pivot = {0.5f, 0.5f};
  // Width and height grow separately: 40 is already above 34 and stays, while 20 is raised to
  // about 34.
  s.scene.screenDpi = 0.f;  // unknown: a monitor's 96 dpi, 9 mm = 34 px
  EXPECT_FLOAT_EQ(rt->screenRect().width, 40.f);
  EXPECT_NEAR(rt->screenRect().height, 9.f * 96.f / 25.4f, 0.01f);
  s.scene.screenDpi = 400.f;  // a phone's: 9 mm = 141.7 px
  const ScreenRect r = rt->screenRect();
  EXPECT_NEAR(r.width, 141.73f, 0.01f);
  EXPECT_NEAR(r.height, 141.73f, 0.01f);
  EXPECT_NEAR(r.center().x, 100.f, 0.01f) << "grown about its pivot";
  EXPECT_NEAR(r.center().y, 100.f, 0.01f);
  // Growing about (30, 30) would start the rectangle at 30 - 70.9 = -40.9. As laid out it fits on
  // the screen, so the grown one is shifted to start at 0.
  rt->anchoredPosition = {30.f, 30.f};
  EXPECT_NEAR(rt->screenRect().x, 0.f, 0.01f) << "kept on the screen it was on";
  EXPECT_NEAR(rt->screenRect().y, 0.f, 0.01f);
  // Back to the position at which r was measured. Its corner is near (29, 29), while the 40 x 20
  // layout starts at (80, 90), so a hit at the corner can only come from the grown area.
  rt->anchoredPosition = {100.f, 100.f};
  s.scene.runFrames(1);
  auto& ui = s.scene.system<UiSystem>();
  EXPECT_TRUE(ui.clickAt({r.x + 2.f, r.y + 2.f})) << "the grown corner takes the hit";
  EXPECT_EQ(s.receiver->casts, 1);
  s.canvas->getComponent<Canvas>()->minButtonMillimetres = 0.f;
  EXPECT_FLOAT_EQ(rt->screenRect().width, 40.f) << "0: as laid out";
}

}  // namespace
