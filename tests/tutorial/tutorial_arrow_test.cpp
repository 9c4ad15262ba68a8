// The tutorial's arrow as the game's camera draws it on a new game: a fair patch of the
// screen, standing out from the grass it hovers over, and ahead of the hero rather than
// under him.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/render_fixture.h"
#include "support/scenario.h"
#include "tutorial/tutplayer.h"

namespace {

TEST(TutorialArrowDrawn, StandsOutFromTheGrassAheadOfTheHero) {
  CH_REQUIRE_DISPLAY();
  constexpr int w = 1280, h = 720;
  ch::test::Scenario k(1);
  k.start("scenes/meadow.json");
  k.frames(30);
  ch::SceneObject& arrow = k.at("Hero/Tutorial Arrow");
  ASSERT_TRUE(arrow.activeInHierarchy()) << "the meeting point is more than 3 away";
  ch::GlRenderer r;
  r.create(w, h, "tutorial-arrow", false);
  r.draw(k.scene());
  if (const char* dir = std::getenv("CROWNHOLD_TEST_PICTURES")) r.screenshot(std::string(dir) + "/tutorial_arrow_new_game.png");
  const std::vector<unsigned char> with = r.readPixels();
  arrow.setActive(false);
  r.draw(k.scene());
  const std::vector<unsigned char> without = r.readPixels();
  arrow.setActive(true);

  // Where the arrow changes the picture, and by how much.
  int changed = 0, strong = 0;
  float sx = 0.f, sy = 0.f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const ch::test::Rgb a = ch::test::pixelAt(with, w, x, y), b = ch::test::pixelAt(without, w, x, y);
      const int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      if (d <= 40) continue;
      ++changed;
      if (d > 150) ++strong;
      sx += static_cast<float>(x);
      sy += static_cast<float>(y);
    }
  EXPECT_GT(changed, 1500) << "a fair patch of a 1280 x 720 screen";
  EXPECT_GT(strong, changed / 2) << "it stands out from the grass (" << strong << " of " << changed << ")";
  // Its middle on screen lies off the hero's body, towards the meeting point.
  ch::Camera& cam = *k.scene().mainCamera();
  const ch::Vec3 feet = cam.worldToScreenPoint(k.at("Hero").position(), w, h);
  const ch::Vec3 goal = cam.worldToScreenPoint(k.component<tutplayer>("Kingdom/Tutorial").targets[0]->position(), w, h);
  const ch::Vec2 middle(sx / static_cast<float>(changed), sy / static_cast<float>(changed));
  const ch::Vec2 toGoal = ch::Vec2(goal.x - feet.x, goal.y - feet.y), toArrow = middle - ch::Vec2(feet.x, feet.y);
  EXPECT_GT(glm::dot(glm::normalize(toGoal), glm::normalize(toArrow)), 0.7f) << "drawn on the way to the goal";
  EXPECT_GT(glm::length(toArrow), 30.f) << "not under the hero's feet";
}

}  // namespace
