// The depth pre-pass changes the cost of a frame, never its picture: the game's scenes, and
// a scene made of depth ties (two surfaces in one plane, where the last one drawn shows) and
// see-through meshes, come out the same to the pixel with and without it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/assets/scene_loader.h"
#include "platform/render/render_fixture.h"

using namespace ch;
using namespace ch::test;

namespace {

using Case = SceneCase;

class DepthPrePass : public ::testing::TestWithParam<Case> {};

TEST_P(DepthPrePass, GivesTheSamePictureToThePixel) {
  CH_REQUIRE_DISPLAY();
  constexpr int kW = 640, kH = 360;
  auto scene = GetParam().load();
  GlRenderer r;
  r.create(kW, kH, "test", false);
  scene->runFrames(3);
  r.setDepthPrePass(false);
  r.draw(*scene);
  const std::vector<unsigned char> without = r.readPixels();
  r.setDepthPrePass(true);
  r.draw(*scene);
  const std::vector<unsigned char> with = r.readPixels();
  ASSERT_EQ(with.size(), without.size());
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Rgb a = pixelAt(with, kW, x, y), b = pixelAt(without, kW, x, y);
      if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
      if (differing++ == 0) firstX = x, firstY = y;
    }
  EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << ")";
  EXPECT_GT(r.drawnMeshes(), 3);
}

INSTANTIATE_TEST_SUITE_P(Scenes, DepthPrePass,
                         ::testing::Values(Case{"gallery",
                                                [] { return SceneLoader::load("scenes/gallery.json", makeRuntime()); }},
                                           Case{"meadow", [] { return SceneLoader::load("scenes/meadow.json", makeRuntime()); }},
                                           Case{"ties_and_glass", tiesAndGlass}),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
