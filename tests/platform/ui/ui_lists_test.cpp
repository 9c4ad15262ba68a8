// The interface system keeps lists of the active world anchors and sliders, and its canvas
// order until a canvas changes: what is placed, filled and drawn follows activation, a new
// sortOrder and moves in the hierarchy at once.
#include <gtest/gtest.h>

#include "platform/core/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_test_support.h"
#include "platform/ui/world_anchor.h"

using namespace ch;

namespace {

struct Labels {
  Scene scene;
  SceneObject* target = scene.createObject("Target");
  SceneObject* canvas = scene.createObject("Canvas");
  Labels() {
    SceneObject* cam = scene.createObject("Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    target->setPosition({0, 0, 10});
    canvas->addComponent<Canvas>()->referenceResolution = {1280, 720};
  }
  // A bar over the target with a fill, inactive until the test says.
  SceneObject* bar(const std::string& name) {
    SceneObject* b = scene.createObject(name, canvas);
    uitest::place(*b, {0, 0}, {0.5f, 0.5f}, {0, 0}, {80, 10});
    b->addComponent<WorldAnchor>()->target = target;
    SceneObject* fill = scene.createObject("Fill", b);
    auto* slider = b->addComponent<Slider>();
    slider->fillRect = fill->addComponent<RectTransform>();
    b->setActive(false);
    return b;
  }
};

TEST(UiLists, AnchorsAndSlidersArePlacedWhileActiveOnly) {
  Labels l;
  SceneObject* a = l.bar("A");
  SceneObject* b = l.bar("B");
  l.scene.runFrames(1);
  UiSystem& ui = l.scene.system<UiSystem>();
  EXPECT_EQ(ui.anchorCount(), 0u);
  EXPECT_EQ(ui.sliderCount(), 0u);

  a->setActive(true);
  b->setActive(true);
  l.scene.runFrames(1);
  EXPECT_EQ(ui.anchorCount(), 2u);
  EXPECT_EQ(ui.sliderCount(), 2u);
  EXPECT_NEAR(a->getComponent<RectTransform>()->screenPosition().x, 640.f, 1e-3f);

  // A deactivated bar is left where it was; the active one follows its target.
  a->setActive(false);
  const Vec2 left = a->getComponent<RectTransform>()->screenPosition();
  l.target->setPosition({3, 0, 10});
  l.scene.runFrames(1);
  EXPECT_EQ(ui.anchorCount(), 1u);
  EXPECT_EQ(a->getComponent<RectTransform>()->screenPosition(), left);
  EXPECT_GT(b->getComponent<RectTransform>()->screenPosition().x, 640.f);

  // The fill is put back in step every frame.
  auto* slider = b->getComponent<Slider>();
  slider->setValue(0.25f);
  slider->fillRect->anchorMax.x = 0.9f;
  l.scene.runFrames(1);
  EXPECT_NEAR(slider->fillRect->anchorMax.x, 0.25f, 1e-5f);

  // A disabled anchor is not placed either.
  b->getComponent<WorldAnchor>()->setEnabled(false);
  EXPECT_EQ(ui.anchorCount(), 0u);
}

// Two full-screen panels on two canvases: the one drawn last takes the hit.
struct TwoCanvases {
  Scene scene;
  SceneObject* first = scene.createObject("First");
  SceneObject* second = scene.createObject("Second");
  Image* a = nullptr;
  Image* b = nullptr;
  TwoCanvases() {
    for (SceneObject* c : {first, second}) c->addComponent<Canvas>();
    a = scene.createObject("Panel", first)->addComponent<Image>();
    b = scene.createObject("Panel", second)->addComponent<Image>();
    for (Image* im : {a, b}) uitest::place(im->object(), {0, 0}, {0, 0}, {0, 0}, {1920, 1080});
    scene.runFrames(1);
  }
  Graphic* top() { return scene.system<UiSystem>().elementAt({10, 10}); }
};

TEST(UiLists, CanvasOrderFollowsSortOrderAndTheHierarchyAtOnce) {
  TwoCanvases t;
  EXPECT_EQ(t.top(), t.b) << "later in the hierarchy";
  t.first->getComponent<Canvas>()->sortOrder = 1;
  EXPECT_EQ(t.top(), t.a) << "a higher sortOrder";
  t.first->getComponent<Canvas>()->sortOrder = 0;
  EXPECT_EQ(t.top(), t.b);
  // Moving the first canvas under a later root puts it after the second.
  SceneObject* holder = t.scene.createObject("Holder");
  t.first->setParent(holder);
  EXPECT_EQ(t.top(), t.a);
  // A canvas that goes and comes back comes back in its place.
  t.second->setActive(false);
  EXPECT_EQ(t.top(), t.a);
  t.second->setActive(true);
  EXPECT_EQ(t.top(), t.a);
  t.first->setParent(nullptr);  // the last root now
  EXPECT_EQ(t.top(), t.a);
  t.second->setParent(holder);
  t.second->setParent(nullptr);  // the last root in its turn
  EXPECT_EQ(t.top(), t.b);
}

}  // namespace
