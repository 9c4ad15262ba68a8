// What stands between the camera and the hero turns see-through in the kingdom: the tree he
// chops from its far side, the house he walks behind, and nothing once he is in front again.
// The bot walks the hero there (navigation paths, the joystick); the drawing test sees the
// hero through a tree about as well as out in the open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bot/goals.h"
#include "bot/player_bot.h"
#include "economy/tree.h"
#include "hero/cameramovement.h"
#include "platform/physics/physics_world.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_fixture.h"
#include "startup/changemat.h"
#include "support/scenario.h"

namespace {

using ch::Vec3;

class KingdomSeeThrough : public ::testing::Test {
 protected:
  ch::test::Scenario k{ch::test::Scenario::Options{3, "kingdom-see-through", false}};
  bot::PlayerBot* bot = nullptr;
  cameramovement* rig = nullptr;

  void SetUp() override {
    k.store().setInt("tut", 20);
    k.store().setInt("house", 1);
    k.load("scenes/meadow.json");
    bot = &k.playerBot();
    bot->planOwnGoals(false);
    k.frames(1);
    rig = &k.component<cameramovement>("Main Camera");
  }

  ch::SceneObject& hero() { return k.at("Hero"); }
  // The bot walks the hero to (x, z) on the ground and lets go; then the camera settles.
  void walkTo(float x, float z) {
    bot->push(std::make_unique<bot::WalkTo>(Vec3(x, 0.f, z), 0.3f));
    std::string why;
    ASSERT_TRUE(k.playUntil([&] { return bot->doing().empty(); }, 40.0, &why)) << why;
    k.simulate(1.5);
  }
  // Every mesh of the object's model shows faded (or none does).
  static bool allFaded(ch::SceneObject& o, bool faded) {
    std::vector<ch::MeshRenderer*> parts;
    o.find("Model")->getComponentsInChildren(parts, true);
    for (auto* r : parts)
      if (r->transparent() != faded) return false;
    return !parts.empty();
  }
  bool fadedNow(ch::SceneObject& o) {
    const auto& now = rig->seeThrough();
    return std::find(now.begin(), now.end(), o.getComponent<changemat>()) != now.end();
  }
};

TEST_F(KingdomSeeThrough, TheTreeTheHeroChopsFromItsFarSideFadesWhileHeWorksAndComesBackAfter) {
  ch::SceneObject& t = k.at("Forest/Tree 1");
  auto& chopped = *t.getComponent<tree>();
  ASSERT_TRUE(allFaded(t, false));
  walkTo(t.position().x, t.position().z + 1.1f);  // north of it: the camera looks from the south
  EXPECT_TRUE(fadedNow(t));
  EXPECT_TRUE(allFaded(t, true)) << "trunk and leaves both fade";
  EXPECT_EQ(rig->tmp, &t);
  const int before = chopped.cutnum;
  ASSERT_TRUE(k.runUntil([&] { return chopped.cutnum < before; }, 60 * 5)) << "he works it from there";
  ASSERT_GT(chopped.cutnum, 0);
  EXPECT_TRUE(allFaded(t, true)) << "and it stays see-through while he chops";
  ASSERT_TRUE(k.runUntil([&] { return chopped.cutnum == 0; }, 60 * 20)) << "felled";
  k.frames(2);
  EXPECT_FALSE(fadedNow(t)) << "felled, it lies low and hides nothing";
  EXPECT_TRUE(allFaded(t, false));

  walkTo(t.position().x + 0.5f, t.position().z - 3.f);  // in front of it now
  EXPECT_FALSE(fadedNow(t));
  EXPECT_TRUE(allFaded(t, false)) << "its own look again";
  EXPECT_EQ(rig->tmp, nullptr);
}

TEST_F(KingdomSeeThrough, TheHouseFadesWhileTheHeroIsBehindItAndOnlyThen) {
  ch::SceneObject& house = k.at("Kingdom/House");
  ASSERT_TRUE(house.activeInHierarchy()) << "the saved house stands";
  walkTo(house.position().x, house.position().z + 1.9f);
  EXPECT_TRUE(fadedNow(house));
  EXPECT_TRUE(allFaded(house, true));
  walkTo(house.position().x + 4.f, house.position().z + 1.9f);  // beside it, in the clear
  EXPECT_FALSE(fadedNow(house));
  EXPECT_TRUE(allFaded(house, false));
}

// Drawn: how many pixels around the hero change when he is taken out of the picture, in the
// open, behind the faded tree, and behind the same tree drawn solid.
TEST_F(KingdomSeeThrough, TheHeroShowsThroughTheTreeInFrontOfHimAboutAsMuchAsInTheOpen) {
  CH_REQUIRE_DISPLAY();
  constexpr int w = 1280, h = 720;
  ch::GlRenderer r;
  r.create(w, h, "see-through", false);
  ch::SceneObject& model = *hero().find("Model");
  auto heroPixels = [&](const char* picture) {
    r.draw(k.scene());
    if (const char* dir = std::getenv("CROWNHOLD_TEST_PICTURES")) r.screenshot(std::string(dir) + "/" + picture + ".png");
    const std::vector<unsigned char> with = r.readPixels();
    model.setActive(false);
    r.draw(k.scene());
    const std::vector<unsigned char> without = r.readPixels();
    model.setActive(true);
    ch::Camera& cam = *k.scene().mainCamera();
    const Vec3 feet = cam.worldToScreenPoint(hero().position(), w, h);
    const Vec3 head = cam.worldToScreenPoint(hero().position() + Vec3(0.f, 1.9f, 0.f), w, h);
    int changed = 0;
    for (int y = std::max(0, static_cast<int>(head.y) - 10); y < std::min(h, static_cast<int>(feet.y) + 10); ++y)
      for (int x = std::max(0, static_cast<int>(feet.x) - 60); x < std::min(w, static_cast<int>(feet.x) + 60); ++x) {
        const ch::test::Rgb a = ch::test::pixelAt(with, w, x, y), b = ch::test::pixelAt(without, w, x, y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40) ++changed;
      }
    return changed;
  };
  ch::SceneObject& t = k.at("Forest/Tree 1");
  walkTo(t.position().x + 3.f, t.position().z - 2.f);
  ASSERT_TRUE(rig->seeThrough().empty());
  const int open = heroPixels("hero_in_the_open");
  walkTo(t.position().x, t.position().z + 1.1f);
  ASSERT_TRUE(fadedNow(t));
  const int faded = heroPixels("hero_behind_a_faded_tree");
  t.getComponent<changemat>()->setSeeThrough(false);
  const int solid = heroPixels("hero_behind_a_solid_tree");
  EXPECT_GT(open, 400) << "the hero fills a fair patch of the screen";
  EXPECT_GT(faded, open / 2) << "seen through the tree";
  EXPECT_LT(solid, faded / 2) << "the solid tree would hide him (open " << open << ", faded " << faded << ")";
}

TEST_F(KingdomSeeThrough, SightVolumesMeetNothingButTheCamerasRay) {
  auto& physics = k.scene().system<ch::PhysicsWorld>();
  for (int layer = 0; layer < ch::PhysicsWorld::kLayerCount; ++layer)
    EXPECT_FALSE(physics.layersCollide(changemat::sightLayer, layer)) << "layer " << layer;
  // Every tree and building carries one around what it draws.
  int trees = 0, buildings = 0;
  k.scene().forEachObject([&](ch::SceneObject& o) {
    auto* see = o.getComponent<changemat>();
    if (!see || !o.activeInHierarchy()) return;
    ASSERT_NE(see->sight(), nullptr) << o.path();
    (o.getComponent<tree>() ? trees : buildings)++;
  });
  EXPECT_GE(trees, 8);
  EXPECT_GE(buildings, 4) << "the house and the cottages";
}

}  // namespace
