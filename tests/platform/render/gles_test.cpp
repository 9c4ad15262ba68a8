// One set of shaders and calls for desktop OpenGL 3.3 and OpenGL ES 3.0 (what phones have):
// the game's scenes come out the same on both.  Mesa gives ES 3 contexts under Xvfb.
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

using Case = SceneCase;

// Builds a fresh renderer for the asked API and lets it go on return, so only the pixel bytes
// outlive the call. The scene is not stepped here, so two calls on one scene draw the same moment.
std::vector<unsigned char> drawWith(GlApi api, Scene& scene, int w, int h) {
  GlRenderer r(api);
  r.create(w, h, "test", false);
  // The rfind at position 0 is a starts-with test: the version string must begin with "OpenGL ES"
  // exactly when Es was asked for, so a context of the other kind can't pass unnoticed.
  EXPECT_EQ(r.version().rfind("OpenGL ES", 0) == 0, api == GlApi::Es) << r.version();
  r.draw(scene);
  EXPECT_GT(r.drawnMeshes(), 10) << glApiName(api);
  return r.readPixels();
}

class BothApis : public ::testing::TestWithParam<Case> {};

TEST_P(BothApis, DrawTheSamePicture) {
  CH_REQUIRE_DISPLAY();
  constexpr int kW = 640, kH = 360;
  auto scene = GetParam().settledAt(kW, kH);
  const std::vector<unsigned char> desktop = drawWith(GlApi::Desktop, *scene, kW, kH);
  const std::vector<unsigned char> es = drawWith(GlApi::Es, *scene, kW, kH);
  ASSERT_EQ(es.size(), desktop.size());
  // 640 * 360 / 1000 allows 230 pixels to differ by more than 8 in a channel.
  EXPECT_LE(differingPixels(es, desktop, 8), kW * kH / 1000);
  // Compared with an all-zero frame, over half the pixels must differ; two blank frames would
  // otherwise agree perfectly.
  EXPECT_GT(differingPixels(es, std::vector<unsigned char>(es.size(), 0), 8), kW * kH / 2) << "something was drawn";
}

INSTANTIATE_TEST_SUITE_P(Scenes, BothApis,
                         ::testing::Values(Case{"gallery",
                                                [] { return SceneLoader::load("scenes/gallery.json", makeRuntime()); }},
                                           Case{"kingdom", [] { return loadFullKingdom(640, 360); }}),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
