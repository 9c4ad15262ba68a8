// Held upright, a phone shows the kingdom as wide as a landscape screen does: the camera rig
// keeps its field of view and its angle and pulls back along its offset to fit the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "building/kingdom_run.h"
#include "building/pricecard.h"
#include "building/unlocker.h"
#include "hero/cameramovement.h"
#include "platform/core/camera.h"
#include "platform/ui/rect_transform.h"

using namespace ch;

namespace {

struct Screen {
  int width, height;
};

std::string name(const Screen& s) { return std::to_string(s.width) + " x " + std::to_string(s.height); }

// The price cards of the pads within reach of the hero (8 units) once the tutorial is over
// and every pad of the start is out: the card's own rectangle and the one it covers with its
// title.
struct Card {
  std::string path;
  ScreenRect rect, covered;
};

std::vector<Card> cardsAroundTheHero(const Screen& screen) {
  KingdomRun k("portrait-cards");
  k.store().setInt("tut", 20);
  k.onLoad([&](KingdomRun& run) {
    run.scene().screenWidth = screen.width;
    run.scene().screenHeight = screen.height;
  });
  k.start();
  k.idle(90);
  const Vec3 hero = k.hero().position();
  std::vector<Card> out;
  k.scene().forEachObject([&](SceneObject& o) {
    auto* card = o.getComponent<pricecard>();
    if (!card || !o.activeInHierarchy() || !card->pad) return;
    Vec3 d = card->pad->object().position() - hero;
    d.y = 0.f;
    if (magnitude(d) > 8.f) return;
    const ScreenRect r = o.getComponent<RectTransform>()->screenRect();
    ScreenRect all = r;
    if (card->title && card->title->activeInHierarchy()) {
      const ScreenRect t = card->title->getComponent<RectTransform>()->screenRect();
      const float x0 = std::min(r.x, t.x), y0 = std::min(r.y, t.y);
      all = {x0, y0, std::max(r.x + r.width, t.x + t.width) - x0, std::max(r.y + r.height, t.y + t.height) - y0};
    }
    out.push_back({o.path(), r, all});
  });
  return out;
}

bool onScreen(const ScreenRect& r, const Screen& s) {
  return r.x >= 0.f && r.y >= 0.f && r.x + r.width <= static_cast<float>(s.width) &&
         r.y + r.height <= static_cast<float>(s.height);
}

class PortraitCamera : public ::testing::TestWithParam<Screen> {};

// Every card a landscape screen shows whole round the hero at the start, an upright one
// shows whole too.
TEST_P(PortraitCamera, ShowsThePriceCardsAroundTheHeroThatLandscapeShows) {
  const auto landscape = cardsAroundTheHero(Screen{1280, 720});
  const auto upright = cardsAroundTheHero(GetParam());
  ASSERT_EQ(upright.size(), landscape.size());
  int shown = 0;
  for (size_t i = 0; i < landscape.size(); ++i) {
    if (!onScreen(landscape[i].rect, Screen{1280, 720})) continue;
    ++shown;
    EXPECT_TRUE(onScreen(upright[i].rect, GetParam())) << upright[i].path << " on " << name(GetParam());
  }
  EXPECT_GE(shown, 4) << "the start is ringed with pads";
}

INSTANTIATE_TEST_SUITE_P(Screens, PortraitCamera, ::testing::Values(Screen{720, 1280}, Screen{1080, 2400}),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

// Upright, the world shrinks while the cards keep a readable size: they stand off one another
// and stay whole on screen, the title with the prices.
TEST_P(PortraitCamera, PriceCardsAroundTheHeroLieOnScreenApart) {
  const Screen s = GetParam();
  const auto cards = cardsAroundTheHero(s);
  ASSERT_GE(cards.size(), 4u) << "the start is ringed with pads";
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_TRUE(onScreen(cards[i].covered, s)) << cards[i].path << " lies off a screen of " << name(s);
    for (size_t j = i + 1; j < cards.size(); ++j)
      EXPECT_FALSE(cards[i].covered.overlaps(cards[j].covered))
          << cards[i].path << " overlaps " << cards[j].path << " on " << name(s);
  }
}

// The same width of ground at the hero whichever way the screen is held, from the same angle
// and field of view; a wide screen keeps the designers' offset as it is.
TEST(PortraitCamera, UprightSeesTheWidthALandscapeScreenSees) {
  auto widthAtHero = [](int w, int h) {
    KingdomRun k("portrait-width");
    k.onLoad([&](KingdomRun& run) {
      run.scene().screenWidth = w;
      run.scene().screenHeight = h;
    });
    k.start();
    k.idle(60);
    Camera* cam = k.scene().mainCamera();
    const Vec3 hero = k.hero().position();
    // The ground row through the hero: where the screen's left and right edges meet it.
    const Vec3 at = cam->worldToScreenPoint(hero, w, h);
    auto ground = [&](float x) {
      Vec3 from = cam->object().position();
      Vec3 d = cam->screenPointToRayDirection(Vec2(x, at.y), w, h);
      return from + d * ((hero.y - from.y) / d.y);
    };
    struct Out {
      float width;
      Vec3 forward;
      float fov;
    } out{distance(ground(0.f), ground(static_cast<float>(w))), cam->object().forward(), cam->fieldOfView};
    return out;
  };
  auto landscape = widthAtHero(1280, 720), upright = widthAtHero(720, 1280), tall = widthAtHero(1080, 2400);
  EXPECT_NEAR(upright.width, landscape.width, landscape.width * 0.02f);
  EXPECT_NEAR(tall.width, landscape.width, landscape.width * 0.02f);
  EXPECT_LT(distance(upright.forward, landscape.forward), 1e-6f) << "the rig never turns the camera";
  EXPECT_FLOAT_EQ(upright.fov, landscape.fov);
  EXPECT_FLOAT_EQ(cameramovement::fitScale(16.f / 9.f, 16.f / 9.f), 1.f);
  EXPECT_FLOAT_EQ(cameramovement::fitScale(21.f / 9.f, 16.f / 9.f), 1.f) << "a wider screen keeps the offset";
}

}  // namespace
