/*
 * Checks how a slider and a filled image keep their numbers in range and turn them into
 * rectangles. Values enter through setters or as scene fields and are read back through the
 * getters, which must return the corrected number. The slider passes its value on to the rectangle
 * of a separate fill object, while the image works out the filled part of a rectangle it is given.
 * Scene values that have no sensible correction raise FieldError instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_test_support.h"

using namespace ch;

namespace {

struct SliderCase {
  float min, max;
  bool whole;
  float set, expect;
};

TEST(Slider, ValueStaysInRangeAndRoundsWhenWhole) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN falls back to the minimum, here 2, and -2.6 becomes -3, which shows rounding to the
  // nearest whole number rather than cutting off the fraction.
  const SliderCase cases[] = {
      {0, 1, false, 1.5f, 1.f}, {0, 1, false, -0.5f, 0.f}, {0, 1, false, 0.4f, 0.4f}, {0, 10, true, 3.4f, 3.f},
      {0, 10, true, 3.6f, 4.f}, {0, 10, true, 12.f, 10.f}, {2, 5, true, nan, 2.f},    {-5, 5, true, -2.6f, -3.f},
  };
  Scene scene;
  auto* s = scene.createObject("Bar")->addComponent<Slider>();
  for (const auto& c : cases) {
    s->minValue = c.min;
    s->maxValue = c.max;
    s->wholeNumbers = c.whole;
    s->setValue(c.set);
    EXPECT_EQ(s->value(), c.expect) << "range " << c.min << ".." << c.max << (c.whole ? " whole" : "") << ", set " << c.set;
  }
}

TEST(Slider, SceneFieldsInAnyOrderKeepTheValue) {
  // A file may give the value before the range: it must not be clamped to the default 0..1.
  Scene scene;
  auto* s = scene.createObject("Bar")->addComponent<Slider>();
  // The maximum is still 1 at this point, so the 7 has to be stored as given and limited on
  // reading; limiting it when stored would leave 1 after the range widens to 10.
  uitest::setFields(scene, *s, {{"value", 7}});
  uitest::setFields(scene, *s, {{"maxValue", 10}, {"wholeNumbers", true}});
  EXPECT_EQ(s->value(), 7.f);
  s->maxValue = 5.f;  // narrowing the range later still clamps on read
  EXPECT_EQ(s->value(), 5.f);
}

TEST(Slider, FillFollowsTheValue) {
  Scene scene;
  SceneObject* canvas = scene.createObject("Canvas");
  auto* cv = canvas->addComponent<Canvas>();
  cv->referenceResolution = {1280, 720};
  SceneObject* bar = scene.createObject("Bar", canvas);
  uitest::place(*bar, {0, 0}, {0, 0}, {100, 50}, {400, 20});
  SceneObject* fill = scene.createObject("Fill", bar);
  auto* fillRt = fill->addComponent<RectTransform>();
  // Anchors from 0 to 1 with no extra size stretch the fill over the whole bar, so any narrowing
  // comes from the slider.
  fillRt->anchorMin = {0, 0};
  fillRt->anchorMax = {1, 1};
  fillRt->sizeDelta = {0, 0};
  auto* s = bar->addComponent<Slider>();
  uitest::setFields(scene, *s, {{"fillRect", "Canvas/Bar/Fill"}, {"value", 0.25}});
  scene.runFrames(1);
  ScreenRect r = fillRt->screenRect();
  EXPECT_FLOAT_EQ(r.x, 100.f);
  EXPECT_FLOAT_EQ(r.width, 100.f);  // a quarter of 400
  // 2 is limited to the maximum of 1, giving the full 400, and the rectangle follows without
  // another frame.
  s->setValue(2.f);
  EXPECT_FLOAT_EQ(fillRt->screenRect().width, 400.f);
}

TEST(Image, FillAmountStaysWithinZeroAndOne) {
  Scene scene;
  auto* im = scene.createObject("Gauge")->addComponent<Image>();
  const std::pair<float, float> cases[] = {
      {-0.2f, 0.f}, {1.7f, 1.f}, {0.35f, 0.35f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
  for (auto [set, expect] : cases) {
    im->setFillAmount(set);
    EXPECT_EQ(im->fillAmount(), expect) << "set " << set;
  }
  // The scene field must obey the same limits as the setter.
  uitest::setFields(scene, *im, {{"fillAmount", -0.2}});
  EXPECT_EQ(im->fillAmount(), 0.f);
}

TEST(Image, FilledPartStartsAtTheOrigin) {
  Scene scene;
  auto* im = scene.createObject("Gauge")->addComponent<Image>();
  im->setFillAmount(0.25f);
  ScreenRect r{100, 200, 80, 40};
  struct Case {
    FillMethod m;
    int origin;
    ScreenRect expect;
  };
  // With a quarter filled, the strip is 80 x 0.25 = 20 wide or 40 x 0.25 = 10 high. From the far
  // side it starts at 100 + 80 - 20 = 160, and from the bottom at 200 + 40 - 10 = 230.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, {100, 200, 20, 40}},  // from the left
      {FillMethod::Horizontal, 1, {160, 200, 20, 40}},  // from the right
      {FillMethod::Vertical, 0, {100, 230, 80, 10}},    // from the bottom (y down)
      {FillMethod::Vertical, 1, {100, 200, 80, 10}},    // from the top
      {FillMethod::Radial360, 2, {100, 200, 80, 40}},   // radial: the renderer sweeps the whole rect
  };
  for (const auto& c : cases) {
    im->fillMethod = c.m;
    im->fillOrigin = c.origin;
    EXPECT_EQ(im->filledRect(r), c.expect) << fillMethodName(c.m) << " origin " << c.origin;
  }
}

TEST(Image, BadSceneValuesAreNamed) {
  Scene scene;
  auto* im = scene.createObject("Gauge")->addComponent<Image>();
  try {
    uitest::setFields(scene, *im, {{"fillMethod", "diagonal"}});
    FAIL() << "an unknown fill method was accepted";
  } catch (const FieldError& e) {
    EXPECT_NE(std::string(e.what()).find("diagonal"), std::string::npos) << e.what();
  }
  // Unlike a fill amount, an origin out of range is refused rather than moved to the nearest valid
  // one.
  EXPECT_THROW(uitest::setFields(scene, *im, {{"fillOrigin", 7}}), FieldError);
}

}  // namespace
