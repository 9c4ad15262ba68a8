/*
 * Asks whether a screen point lies over an interface element, as game code would before treating a
 * touch as its own. A table of small changes to one button scene covers activity, visibility and
 * hit testing, and a second test covers the canvas an element depends on. The answer is read after
 * a frame has run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"

using namespace ch;

namespace {

// A canvas at 1280 x 720 with one button image: 200 x 100, top-left corner at (100, 100),
// inside a group object.  Each case changes one thing and asks about a touch at its middle.
struct OverCase {
  const char* what;
  // Applied once the scene is fully built and before its frame runs, so a case can alter or add
  // whatever it needs.
  std::function<void(Scene&, SceneObject& group, SceneObject& button, Image& image)> change;
  bool over;
};

TEST(PointerOverElement, OnlyActiveVisibleHitTestableElementsCount) {
  const OverCase cases[] = {
      {"an active button image", [](Scene&, SceneObject&, SceneObject&, Image&) {}, true},
      {"an inactive button", [](Scene&, SceneObject&, SceneObject& b, Image&) { b.setActive(false); }, false},
      {"a button under an inactive parent", [](Scene&, SceneObject& g, SceneObject&, Image&) { g.setActive(false); }, false},
      {"a transparent image", [](Scene&, SceneObject&, SceneObject&, Image& im) { im.color.a = 0.f; }, false},
      {"an image that takes no hits", [](Scene&, SceneObject&, SceneObject&, Image& im) { im.raycastTarget = false; }, false},
      {"a disabled image", [](Scene&, SceneObject&, SceneObject&, Image& im) { im.setEnabled(false); }, false},
      {"a hit-testable label on a transparent image",
       [](Scene& s, SceneObject&, SceneObject& b, Image& im) {
         // With the image transparent, as in the earlier case that expects no hit, a hit here can
         // come only from the label.
         im.color.a = 0.f;
         SceneObject* t = s.createObject("Text", &b);  // fills the button
         t->addComponent<TextLabel>()->text = "Cast";
       },
       true},
  };
  for (const auto& c : cases) {
    // Every case starts from a new scene, so changes do not add up.
    Scene scene;
    SceneObject* canvas = scene.createObject("Canvas");
    canvas->addComponent<Canvas>()->referenceResolution = {1280, 720};
    SceneObject* group = scene.createObject("Group", canvas);
    SceneObject* button = scene.createObject("Button", group);
    uitest::place(*button, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    Image* image = button->addComponent<Image>();
    button->addComponent<Button>();
    c.change(scene, *group, *button, *image);
    scene.runFrames(1);
    // The button's middle: 100 + 200 / 2 across and 100 + 100 / 2 down.
    EXPECT_EQ(Ui::isPointerOverElement(scene, {200, 150}), c.over) << c.what;
    // The two misses are expected in every case, whatever was changed: x = 320 is past the right
    // edge at 300, and y = 201 is one pixel past the bottom at 200.
    EXPECT_FALSE(Ui::isPointerOverElement(scene, {320, 150})) << c.what << ": a touch beside the button";
    EXPECT_FALSE(Ui::isPointerOverElement(scene, {200, 201})) << c.what << ": a touch just below it";
  }
}

TEST(PointerOverElement, ElementsOutsideACanvasOrOnADisabledCanvasDoNotCount) {
  Scene scene;
  SceneObject* canvas = scene.createObject("Canvas");
  auto* cv = canvas->addComponent<Canvas>();
  SceneObject* full = scene.createObject("Backdrop", canvas);  // no RectTransform: fills the screen
  full->addComponent<Image>();
  SceneObject* loose = scene.createObject("Loose");  // an image with no canvas is never drawn
  uitest::place(*loose, {0, 0}, {0, 0}, {0, 0}, {50, 50});
  loose->addComponent<Image>();
  scene.runFrames(1);
  // Far from the loose image, so the backdrop alone accounts for this hit.
  EXPECT_TRUE(Ui::isPointerOverElement(scene, {1000, 700}));
  // No frame runs after this, so the query has to see the canvas's current state.
  cv->setEnabled(false);
  EXPECT_FALSE(Ui::isPointerOverElement(scene, {1000, 700}));
  // Inside the loose image's 50 x 50 square. The check waits until the canvas is off because the
  // backdrop covers this point too.
  EXPECT_FALSE(Ui::isPointerOverElement(scene, {10, 10}));
}

}  // namespace
