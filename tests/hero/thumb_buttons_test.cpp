// A phone is played with a thumb: every button of the kingdom's interface is at least 9 mm
// each way on the screen, upright or not, whatever the screen's density, and lies on screen.
#include <gtest/gtest.h>

#include <string>

#include "building/kingdom_run.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

using namespace ch;

namespace {

struct Screen {
  int width, height;
  float dpi;
};

class ThumbButtons : public ::testing::TestWithParam<Screen> {};

TEST_P(ThumbButtons, EveryButtonIsAtLeastNineMillimetresAndOnScreen) {
  const Screen s = GetParam();
  KingdomRun k("thumb-buttons");
  // Late enough that the spells, the horse and the army have their buttons.
  for (const char* key : {"horse", "mage", "guardnum", "infantrynum", "plup"}) k.store().setInt(key, 1);
  k.store().setInt("tut", 20);
  k.onLoad([&](KingdomRun& run) {
    run.scene().screenWidth = s.width;
    run.scene().screenHeight = s.height;
    run.scene().screenDpi = s.dpi;
  });
  k.start();
  k.idle(30);
  const float least = 9.f * s.dpi / 25.4f - 0.01f;
  int checked = 0, shown = 0;
  // Closed panels' buttons too: they are laid out the same when the panel opens.
  k.scene().forEachObject([&](SceneObject& o) {
    if (!o.getComponent<Button>()) return;
    const ScreenRect r = o.getComponent<RectTransform>()->screenRect();
    ++checked;
    EXPECT_GE(r.width, least) << o.path() << " at " << s.dpi << " dpi";
    EXPECT_GE(r.height, least) << o.path() << " at " << s.dpi << " dpi";
    if (!o.activeInHierarchy()) return;
    ++shown;
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= static_cast<float>(s.width) + 0.5f &&
                r.y + r.height <= static_cast<float>(s.height) + 0.5f)
        << o.path() << " reaches off a " << s.width << " x " << s.height << " screen";
  });
  EXPECT_GE(checked, 30);
  EXPECT_GE(shown, 5);
}

INSTANTIATE_TEST_SUITE_P(Screens, ThumbButtons,
                         ::testing::Values(Screen{720, 1280, 320.f}, Screen{1080, 2400, 400.f}, Screen{1280, 720, 96.f},
                                           Screen{2400, 1080, 400.f}),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height) + "at" +
                                  std::to_string(static_cast<int>(i.param.dpi));
                         });

}  // namespace
