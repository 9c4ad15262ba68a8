// The game's icons and story cards are drawn by the pictures it registers with the painter.
#include <gtest/gtest.h>

#include "platform/assets/asset_root.h"
#include "platform/assets/scene_loader.h"
#include "platform/render/hud_canvas.h"
#include "platform/render/render_fixture.h"
#include "support/scenario.h"

using namespace ch;
using namespace ch::test;

namespace {

constexpr int kW = 320, kH = 240;

TEST(GamePictures, AKingdomRuntimeDrawsTheIconsAndStoryCards) {
  auto runtime = ch::test::makeRuntime({});
  std::string name;
  EXPECT_TRUE(findHudPicture("icon:coin", name));
  EXPECT_EQ(name, "coin");
  EXPECT_TRUE(findHudPicture("story:welcome", name));
  EXPECT_EQ(name, "welcome");
}

// A coin is gold at its heart, not the white of the image's tint or a panel.
TEST(GamePictures, ACoinIconIsGoldAtItsHeart) {
  CH_REQUIRE_DISPLAY();
  auto runtime = ch::test::makeRuntime({});
  runtime->service<AssetRoot>().set(CROWNHOLD_TEST_FIXTURES);
  auto scene = SceneLoader::load("scenes/render_box.json", runtime);
  scene->screenWidth = kW;
  scene->screenHeight = kH;
  addHudImage(*scene->findPath("HUD"), "Coin", Vec2(20.f, 150.f), Vec2(60.f, 60.f))->sprite = "icon:coin";
  GlRenderer r;
  r.create(kW, kH, "test", false);
  r.draw(*scene);
  auto px = r.readPixels();
  // The square spans x 20..80, y 150..210; beside the coin's stripe, its bright face.
  Rgb face = pixelAt(px, kW, 38, 180);
  EXPECT_GT(face.r, 200);
  EXPECT_GT(face.g, 170);
  EXPECT_LT(face.b, 120);
}

}  // namespace
