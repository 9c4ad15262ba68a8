#include "platform/render/hud_painter.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/assets/asset_root.h"
#include "platform/assets/scene_loader.h"
#include "platform/render/hud_canvas.h"
#include "platform/render/render_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"

using namespace ch;
using namespace ch::test;

namespace {

constexpr int kW = 320, kH = 240;

struct FixtureScene {
  std::unique_ptr<Scene> scene;
  FixtureScene() {
    auto runtime = ch::test::makeRuntime({}, true);
    runtime->service<AssetRoot>().set(CROWNHOLD_TEST_FIXTURES);
    scene = SceneLoader::load("scenes/render_box.json", runtime);
    scene->screenWidth = kW;
    scene->screenHeight = kH;
  }
  ScreenRect labelRect() const {
    for (const DrawItem& d : scene->system<UiSystem>().drawList())
      if (d.kind == DrawItem::Kind::Text) return d.rect;
    return {};
  }
};

bool white(const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
// The label's colour; nothing else in the fixture is yellow.
bool yellow(const Rgb& c) { return c.r > 200 && c.g > 170 && c.b < 90; }

int countPixels(const std::vector<unsigned char>& px, const ScreenRect& r, bool (*pred)(const Rgb&)) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
      if (x >= 0 && y >= 0 && x < kW && y < kH && pred(pixelAt(px, kW, x, y))) ++n;
  return n;
}

}  // namespace

// The fixture scene: a red box on green ground under the camera, and a text label.
TEST(HudPainter, FixtureSceneShowsTheBoxTheGroundAndTheLabel) {
  CH_REQUIRE_DISPLAY();
  FixtureScene f;
  GlRenderer r;
  r.create(kW, kH, "test", false);
  f.scene->step(1.0 / 60);
  r.draw(*f.scene);
  auto px = r.readPixels();
  if (const char* out = std::getenv("CROWNHOLD_KEEP_SHOTS")) r.screenshot(std::string(out) + "/fixture.png");
  Camera* cam = f.scene->mainCamera();
  ASSERT_NE(cam, nullptr);
  Vec3 box = cam->worldToScreenPoint(Vec3(0.f, 0.5f, 0.f), kW, kH);
  Rgb c = pixelAt(px, kW, static_cast<int>(box.x), static_cast<int>(box.y));
  EXPECT_TRUE(c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b) << describe(c);
  for (Vec3 p : {Vec3(2.5f, 0.f, 0.f), Vec3(-2.5f, 0.f, 0.f), Vec3(0.f, 0.f, -2.f)}) {
    Vec3 sp = cam->worldToScreenPoint(p, kW, kH);
    Rgb g = pixelAt(px, kW, static_cast<int>(sp.x), static_cast<int>(sp.y));
    EXPECT_TRUE(g.g > g.r + 20 && g.g > g.b + 20) << describe(g);
  }
  // The label's glyphs: yellow pixels inside its rectangle, none in a like rectangle beside it.
  ScreenRect label = f.labelRect();
  ASSERT_GT(label.width, 0.f);
  int inside = countPixels(px, label, yellow);
  EXPECT_GT(inside, 60) << "label at " << label.x << "," << label.y;
  ScreenRect beside{label.x + label.width + 5.f, label.y, label.width * 0.5f, label.height};
  EXPECT_EQ(countPixels(px, beside, yellow), 0);
}

// Fonts are baked at several sizes, so a label drawn at twice the size covers about four
// times the pixels (a single blurry atlas scaled up would too, but a wrong size pick or a
// size ignored would not).
TEST(HudPainter, TextScalesWithItsFontSize) {
  CH_REQUIRE_DISPLAY();
  FixtureScene f;
  auto* label = f.scene->findPath("HUD/Label")->getComponent<TextLabel>();
  GlRenderer r;
  r.create(kW, kH, "test", false);
  auto inkAt = [&](int size) {
    label->fontSize = size;
    f.scene->findPath("HUD/Label")->getComponent<RectTransform>()->sizeDelta = Vec2(300.f, 100.f);
    r.draw(*f.scene);
    return countPixels(r.readPixels(), f.labelRect(), yellow);
  };
  int small = inkAt(16), big = inkAt(32);
  EXPECT_GT(small, 30);
  EXPECT_GT(big, small * 3);
  EXPECT_LT(big, small * 6);
}

// Images: a horizontal fill shows only its filled part; a radial fill a sweep from its origin.
TEST(HudPainter, ImageFillsShowTheirFilledPart) {
  CH_REQUIRE_DISPLAY();
  FixtureScene f;
  Image* im = addHudImage(*f.scene->findPath("HUD"), "Bar", Vec2(20.f, 150.f), Vec2(100.f, 20.f));
  auto* rt = im->object().getComponent<RectTransform>();
  im->setFillAmount(0.25f);
  GlRenderer r;
  r.create(kW, kH, "test", false);
  r.draw(*f.scene);
  auto px = r.readPixels();
  EXPECT_TRUE(white(pixelAt(px, kW, 30, 160)));    // in the first quarter
  EXPECT_FALSE(white(pixelAt(px, kW, 100, 160)));  // past it

  // Radial, from the top, clockwise, a quarter: the top-right quadrant of a square.
  rt->sizeDelta = Vec2(60.f, 60.f);
  im->fillMethod = FillMethod::Radial360;
  im->fillOrigin = 2;
  im->fillClockwise = true;
  r.draw(*f.scene);
  px = r.readPixels();
  // The square spans x 20..80, y 150..210; its centre is (50, 180).
  EXPECT_TRUE(white(pixelAt(px, kW, 65, 165)));   // upper right
  EXPECT_FALSE(white(pixelAt(px, kW, 35, 165)));  // upper left
  EXPECT_FALSE(white(pixelAt(px, kW, 65, 195)));  // lower right
}

// A renderer that has drawn and is gone leaves no drawing context behind: the next one's
// allocations would otherwise be counted in freed memory (a heap corruption that crashed
// later window tests now and then).  Two in turn, each drawing the label where it belongs.
TEST(HudPainter, AFinishedPainterLeavesNoContextBehind) {
  CH_REQUIRE_DISPLAY();
  FixtureScene f;
  f.scene->step(1.0 / 60);
  for (int round = 0; round < 2; ++round) {
    {
      GlRenderer r;
      r.create(kW, kH, "test", false);
      r.draw(*f.scene);
      EXPECT_GT(countPixels(r.readPixels(), f.labelRect(), yellow), 0) << "round " << round;
    }
    EXPECT_FALSE(HudPainter::anyContextCurrent()) << "round " << round;
  }
}

// A sprite "prefix:name" is drawn by the picture registered for its prefix, which is told the
// name; a prefix nobody registered draws as a plain panel.
TEST(HudPainter, PrefixedSpritesDrawThePictureRegisteredForTheirPrefix) {
  CH_REQUIRE_DISPLAY();
  FixtureScene f;
  Image* im = addHudImage(*f.scene->findPath("HUD"), "Picture", Vec2(20.f, 150.f), Vec2(60.f, 60.f));
  auto asked = std::make_shared<std::string>();
  // Only the left half, in the image's own colour: the picture, not a panel, drew it.
  registerHudPictures("painter-test:",
                      [asked](HudCanvas& canvas, const std::string& name, HudPoint a, HudPoint b, const Color& tint) {
                        *asked = name;
                        canvas.rectFilled(a, HudPoint((a.x + b.x) * 0.5f, b.y), HudCanvas::color(tint));
                      });
  im->sprite = "painter-test:half";
  GlRenderer r;
  r.create(kW, kH, "test", false);
  r.draw(*f.scene);
  auto px = r.readPixels();
  EXPECT_EQ(*asked, "half");
  // The square spans x 20..80, y 150..210.
  EXPECT_TRUE(white(pixelAt(px, kW, 35, 180)));
  EXPECT_FALSE(white(pixelAt(px, kW, 65, 180)));

  im->sprite = "painter-test-unregistered:half";
  r.draw(*f.scene);
  px = r.readPixels();
  EXPECT_TRUE(white(pixelAt(px, kW, 35, 180)));
  EXPECT_TRUE(white(pixelAt(px, kW, 65, 180)));
}
