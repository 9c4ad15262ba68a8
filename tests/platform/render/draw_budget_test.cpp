// The renderer within a phone's budget: meshes that share a unit mesh share a draw, what the
// camera cannot see is not drawn, and shadows come only from what casts them into view, while
// the picture stays the one that drawing every mesh on its own gives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/assets/scene_loader.h"
#include "platform/render/render_fixture.h"
#include "support/full_kingdom.h"

using namespace ch;
using namespace ch::test;

namespace {

struct Case : SceneCase {
  Case(std::string n, std::function<std::unique_ptr<Scene>()> l, int w = 640, int h = 360, bool alike = true)
      : SceneCase{std::move(n), std::move(l)}, width(w), height(h), manyAlike(alike) {}
  int width = 640, height = 360;
  bool manyAlike = true;  // many meshes share a unit mesh (a handful of unit meshes in all)
};

class DrawBudget : public ::testing::TestWithParam<Case> {};

TEST_P(DrawBudget, BatchedAndCulledLooksLikeEveryMeshDrawnOnItsOwn) {
  CH_REQUIRE_DISPLAY();
  const Case& c = GetParam();
  auto scene = c.load();
  scene->screenWidth = c.width;
  scene->screenHeight = c.height;
  GlRenderer r;
  r.create(c.width, c.height, "test", false);
  scene->runFrames(2);
  r.setBatching(false);
  r.setCulling(false);
  r.draw(*scene);
  const std::vector<unsigned char> plain = r.readPixels();
  const int plainCalls = r.drawCalls(), allMeshes = r.drawnMeshes();
  r.setBatching(true);
  r.setCulling(true);
  r.draw(*scene);
  const std::vector<unsigned char> budget = r.readPixels();
  // Only surfaces of different meshes meeting at exactly one depth may come out the other way.
  const int pixels = c.width * c.height;
  EXPECT_LE(differingPixels(budget, plain, 8), pixels / 1000);
  if (c.manyAlike) {
    EXPECT_LT(r.drawCalls() * 4, plainCalls) << "shared meshes share draws";
  }
  EXPECT_LE(r.drawnMeshes(), allMeshes);
}

INSTANTIATE_TEST_SUITE_P(Scenes, DrawBudget,
                         ::testing::Values(Case{"gallery",
                                                [] { return SceneLoader::load("scenes/gallery.json", makeRuntime()); }},
                                           Case{"ties_and_glass", tiesAndGlass, 640, 360, false},
                                           Case{"full_kingdom", [] { return loadFullKingdom(640, 360); }},
                                           Case{"full_kingdom_upright", [] { return loadFullKingdom(360, 640); }, 360, 640}),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

// The late game at the window's size, landscape and upright: a phone's budget of draws.
TEST(DrawBudget, TheFullKingdomTakesAtMost150DrawsAFrame) {
  CH_REQUIRE_DISPLAY();
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    auto scene = loadFullKingdom(w, h);
    GlRenderer r;
    r.create(w, h, "test", false);
    r.setCulling(false);
    r.draw(*scene);
    const int everyMesh = r.drawnMeshes();
    r.setCulling(true);
    r.draw(*scene);
    EXPECT_LE(r.drawCalls(), 150) << w << " x " << h;
    EXPECT_GT(r.triangles(), 0);
    EXPECT_LT(r.drawnMeshes(), everyMesh) << w << " x " << h << ": the kingdom reaches beyond the screen";
  }
}

// Culling keeps what is on screen: a box just inside the edge of the view is drawn, one
// just outside is not, and a box off screen still throws its shadow into view.
TEST(DrawBudget, CullingKeepsWhatIsOnScreenAndTheShadowsCastIntoIt) {
  CH_REQUIRE_DISPLAY();
  Scene scene;
  addCamera(scene, Vec3(0.f, 10.f, -10.f), Vec3(0.f));
  SceneObject* ground = scene.createObject("Ground");
  addMesh(*ground, MeshShape::Plane, Vec3(60.f, 1.f, 60.f), Color{0.3f, 0.6f, 0.3f, 1.f});
  // Behind and above the camera: off screen, but the sun throws its shadow ahead into view.
  SceneObject* high = scene.createObject("High");
  high->setPosition(Vec3(8.f, 20.f, -18.f));
  addMesh(*high, MeshShape::Box, Vec3(2.f), Color{0.8f, 0.2f, 0.2f, 1.f});
  // Far to the side, off screen, and its shadow too.
  SceneObject* aside = scene.createObject("Aside");
  aside->setPosition(Vec3(-60.f, 1.f, -5.f));
  addMesh(*aside, MeshShape::Box, Vec3(2.f), Color{0.2f, 0.2f, 0.8f, 1.f});
  GlRenderer r;
  r.create(320, 180, "test", false);
  scene.step(1.0 / 60);
  r.setCulling(false);
  r.draw(scene);
  const std::vector<unsigned char> plain = r.readPixels();
  r.setCulling(true);
  r.draw(scene);
  EXPECT_EQ(differingPixels(r.readPixels(), plain, 0), 0);
  EXPECT_EQ(r.drawnMeshes(), 1) << "only the ground is on screen";
  high->setActive(false);
  r.draw(scene);
  EXPECT_GT(differingPixels(r.readPixels(), plain, 8), 50) << "the high box's shadow lies on screen";
}

}  // namespace

namespace {

// The cheaper shadows keep the look: only the soft edges of shadows come out a little
// different from the softest ones, at 1280 x 720 (where the shadow map's texels tell most).
class ShadowQualities : public ::testing::TestWithParam<Case> {};

TEST_P(ShadowQualities, LookLikeTheSoftestShadows) {
  CH_REQUIRE_DISPLAY();
  constexpr int kW = 1280, kH = 720;
  auto scene = GetParam().settledAt(kW, kH);
  auto draw = [&](ShadowQuality q) {
    GlRenderer r;
    r.setShadowQuality(q);
    r.create(kW, kH, "test", false);
    r.draw(*scene);
    EXPECT_EQ(r.shadowQuality(), q);
    return r.readPixels();
  };
  const std::vector<unsigned char> high = draw(ShadowQuality::High);
  for (ShadowQuality q : {ShadowQuality::Low, ShadowQuality::Medium}) {
    const std::vector<unsigned char> pixels = draw(q);
    EXPECT_LE(differingPixels(pixels, high, 8), kW * kH / 100) << shadowQualityName(q);
    EXPECT_LE(differingPixels(pixels, high, 64), kW * kH / 5000) << shadowQualityName(q);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShadowQualities,
                         ::testing::Values(Case{"gallery",
                                                [] { return SceneLoader::load("scenes/gallery.json", makeRuntime()); }},
                                           Case{"full_kingdom", [] { return loadFullKingdom(1280, 720); }}),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

TEST(ShadowQualities, NamesRoundTripAndTheSoftwareRendererTakesTheLowOnes) {
  for (ShadowQuality q : {ShadowQuality::Low, ShadowQuality::Medium, ShadowQuality::High})
    EXPECT_EQ(shadowQualityFromName(shadowQualityName(q)), q);
  EXPECT_FALSE(shadowQualityFromName("ultra").has_value());
  CH_REQUIRE_DISPLAY();
  GlRenderer r;
  r.create(64, 64, "test", false);
  EXPECT_EQ(r.shadowQuality(), r.softwareRenderer() ? ShadowQuality::Low : GlRenderer::defaultShadowQuality());
}

// Looking down, the sky is not drawn (the frame's clear colour is the horizon it would
// paint); looking out over the ground, it is, and shows above the horizon.
TEST(DrawBudget, TheSkyIsDrawnOnlyWhenTheViewLooksUp) {
  CH_REQUIRE_DISPLAY();
  Scene scene;
  Camera* cam = addCamera(scene, Vec3(0.f, 20.f, -4.f), Vec3(0.f));
  SceneObject* ground = scene.createObject("Ground");
  addMesh(*ground, MeshShape::Plane, Vec3(400.f, 1.f, 400.f), Color{0.3f, 0.6f, 0.3f, 1.f});
  GlRenderer r;
  r.create(160, 90, "test", false);
  scene.step(1.0 / 60);
  r.draw(scene);
  const int down = r.drawCalls();
  cam->object().setPosition(Vec3(0.f, 2.f, -10.f));
  cam->object().lookAt(Vec3(0.f, 2.f, 10.f));
  r.draw(scene);
  EXPECT_EQ(r.drawCalls(), down + 1) << "the sky's draw";
  const std::vector<unsigned char> px = r.readPixels();
  const Rgb top = pixelAt(px, 160, 80, 1), bottom = pixelAt(px, 160, 80, 88);
  EXPECT_GT(top.b, top.g) << "sky blue at the top: " << describe(top);
  EXPECT_GT(bottom.g, bottom.b) << "ground at the bottom: " << describe(bottom);
}

}  // namespace
