// Unlock pads by kind in the kingdom scene: raising against switching, side-by-side payment,
// fallen towers and siege machines rebuilt at their pad, and the mage's place story.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "building/kingdom_run.h"
#include "building/unlocker.h"
#include "enemies/machinepl.h"
#include "enemies/tower.h"
#include "hero/cameramovement.h"
#include "hero/joystickmovement.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "progression/playerui.h"

namespace {

struct Completion {
  const char* name;
  const char* pad;
  const char* shown;  // what the pad shows ("" for nothing)
  float x, z;         // where the hero stands to pay (reached by the legs before it)
  float viaX, viaZ;
  const char* key;
  bool raising;
};

class PadCompletion : public ::testing::TestWithParam<Completion> {};

// Raising: the effect at once, the building and the experience 1 s later.  Switching (guard
// post, zone pad): everything at once, no effect.
TEST_P(PadCompletion, RaisingWaitsForTheBuildingSwitchingDoesNot) {
  const Completion c = GetParam();
  KingdomRun k(std::string("kind-") + c.name);
  k.store().setInt("coin", 200);
  k.store().setInt("wood", 50);
  k.store().setInt("rock", 50);
  k.store().setInt("tut", 20);  // the tutorial's pads are out
  k.start();
  auto& pad = k.component<unlocker>(std::string("Kingdom/") + c.pad);
  auto& ui = k.component<playerUI>("Main Camera/HUD");
  ch::SceneObject* effect = pad.building;
  ASSERT_TRUE(k.walkTo(c.viaX, c.viaZ));
  ASSERT_TRUE(k.walkTo(c.x, c.z));
  ASSERT_TRUE(k.runUntil([&] { return !pad.object().activeSelf(); }, 300));
  EXPECT_EQ(effect->activeInHierarchy(), c.raising);
  EXPECT_EQ(ui.counting(), !c.raising) << "experience at once only when switching";
  if (*c.shown) {
    EXPECT_EQ(k.at(std::string("Kingdom/") + c.shown).activeSelf(), !c.raising);
  }
  EXPECT_EQ(k.store().getInt(c.key, -1), 1) << c.key << " goes up by one, once";
  k.idle(130);
  EXPECT_FALSE(effect->activeInHierarchy());
  if (*c.shown) {
    EXPECT_TRUE(k.at(std::string("Kingdom/") + c.shown).activeSelf());
  }
  EXPECT_EQ(k.store().getInt(c.key, -1), 1);
  EXPECT_GT(k.store().getInt("currentXP", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PadCompletion,
                         ::testing::Values(Completion{"throne", "Throne Pad", "Throne", 0.f, 7.f, 0.f, 3.f, "throneplace", true},
                                           Completion{"guard", "Guard Pad", "Guard Post", -5.f, 0.f, -2.f, -0.5f, "guard", false},
                                           // The zone pad leaves its key to the zone controller: one level, not two.
                                           Completion{"zone", "Zone Pad 1", "", 8.5f, -1.5f, 2.f, -3.5f, "zone", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hero pays standing in the middle of the pad, where the building rises: it is pushed
// out of the building's walls, not left inside them.
TEST(PadRaising, TheHeroEndsOutsideTheBuildingThatRisesOverIt) {
  struct Case {
    const char* pad;
    const char* building;
  } cases[] = {{"House Pad", "House"}, {"Fish Pad", "Fish House"}, {"Mine Pad", "Mine"}, {"Throne Pad", "Throne"}};
  for (const auto& c : cases) {
    KingdomRun k(std::string("raise-clear-") + c.building);
    k.store().setInt("tut", 20);  // the tutorial's pads are out
    k.store().setInt("coin", 500);
    k.store().setInt("wood", 50);
    k.store().setInt("rock", 50);
    k.load();
    // Only the pad under test may take the resources on the way.
    for (const char* other : {"House Pad", "Fish Pad", "Mine Pad", "Throne Pad", "Guard Pad", "Factory Pad", "Zone Pad 1"})
      if (std::string(other) != c.pad) k.at(std::string("Kingdom/") + other).setActive(false);
    k.frame();
    ch::SceneObject& pad = k.at(std::string("Kingdom/") + c.pad);
    k.hero().setPosition(pad.position());  // in the middle of the pad, where the building rises
    k.frame();
    ch::SceneObject& building = k.at(std::string("Kingdom/") + c.building);
    ASSERT_TRUE(k.runUntil([&] { return building.activeSelf(); }, 400)) << c.building;
    k.idle(5);
    auto* walls = building.getComponent<ch::BoxCollider>();
    ASSERT_NE(walls, nullptr) << c.building << " has solid walls";
    const ch::Vec3 local = k.hero().position() - (building.position() + walls->center);
    const float reach = 0.45f - 0.02f;  // the hero's radius, less the contact slop
    const bool outside = std::abs(local.x) >= walls->size.x / 2 + reach || std::abs(local.z) >= walls->size.z / 2 + reach;
    EXPECT_TRUE(outside) << c.building << ": the hero is at " << local.x << ", " << local.z << " from its middle";
    EXPECT_LT(k.hero().position().y, 0.1f) << c.building << ": on the ground, not on the roof";
    // Nor inside what the building draws at his chest: walls smaller than the model would
    // leave him standing in it, his head out of its roof.
    const ch::Vec3 hero = k.hero().position();
    std::vector<ch::MeshRenderer*> meshes;
    building.getComponentsInChildren<ch::MeshRenderer>(meshes, false);
    for (ch::MeshRenderer* mesh : meshes) {
      ch::SceneObject& part = mesh->object();
      float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
      for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f})
          for (float sz : {-0.5f, 0.5f}) {
            const glm::vec4 m = mesh->meshMatrix() * glm::vec4(sx, sy, sz, 1.f);
            const ch::Vec3 w = part.transformPoint(ch::Vec3(m.x, m.y, m.z));
            x0 = std::min(x0, w.x), x1 = std::max(x1, w.x), y0 = std::min(y0, w.y), y1 = std::max(y1, w.y);
            z0 = std::min(z0, w.z), z1 = std::max(z1, w.z);
          }
      if (y0 > 1.f || y1 < 1.f) continue;  // a step at his feet, or eaves over his head
      const float dx = std::max({0.f, x0 - hero.x, hero.x - x1}), dz = std::max({0.f, z0 - hero.z, hero.z - z1});
      // A shared edge is fine (the boxes round sloped parts are a little larger than them).
      EXPECT_GE(std::hypot(dx, dz), reach - 0.15f) << c.building << ": the hero stands in " << part.path();
    }
  }
}

// 120 coins and 30 wood: one of each per frame side by side, so two seconds at 60 frames.
TEST(PadPayment, CoinsAndWoodAreDrawnSideBySideOneEachPerFrame) {
  KingdomRun k("side-by-side");
  k.store().setInt("coin", 500);
  k.store().setInt("wood", 500);
  k.load();
  auto& pad = k.component<unlocker>("Kingdom/Throne Pad");
  pad.neededcoin = 120;
  pad.neededwood = 30;
  k.frame();
  // Just onto the pad's near edge: payment has only begun.
  ASSERT_TRUE(k.walkTo(0.f, 4.6f));
  ASSERT_TRUE(pad.counton);
  const int coin0 = k.store().getInt("coin", 0), wood0 = k.store().getInt("wood", 0);
  const int paidCoin = 120 - pad.neededcoin, paidWood = 30 - pad.neededwood;
  EXPECT_EQ(paidCoin, paidWood) << "the same number of each so far";
  int frames = 0;
  while (pad.object().activeSelf() && frames < 400) {
    k.frame();
    ++frames;
    const int coins = coin0 - k.store().getInt("coin", 0), wood = wood0 - k.store().getInt("wood", 0);
    EXPECT_EQ(coins, frames) << "one coin each frame";
    EXPECT_EQ(wood, std::min(frames, 30 - paidWood)) << "one wood each frame until the wood is paid";
  }
  EXPECT_EQ(frames + paidCoin, 120);
  EXPECT_EQ(k.store().getInt("coin", 0), 380);
  EXPECT_EQ(k.store().getInt("wood", 0), 470);
}

// A tower or siege machine that fell lowers its key and opens its pad again; paying again
// counts it again and brings it back whole, as often as it falls.
struct Rebuild {
  const char* name;
  bool unlocker::*flag;
  const char* key;
  bool isTower;
};

class PadRebuild : public ::testing::TestWithParam<Rebuild> {};

TEST_P(PadRebuild, AFallenOneReturnsWholeEachTimeItsPadIsPaid) {
  const Rebuild r = GetParam();
  KingdomRun k(std::string("rebuild-") + r.name);
  k.store().setInt("coin", 1000);
  k.store().setInt("wood", 1000);
  k.load();
  // The throne pad and its building stand in for the kind's pad and what it builds.
  auto& pad = k.component<unlocker>("Kingdom/Throne Pad");
  pad.throne = false;
  pad.*r.flag = true;
  ch::SceneObject& built = k.at("Kingdom/Throne");
  tower* t = r.isTower ? built.addComponent<tower>() : nullptr;
  machinePL* m = r.isTower ? nullptr : built.addComponent<machinePL>();
  k.frame();
  auto hp = [&] { return t ? t->hp : m->hp; };
  auto full = [&] { return t ? t->fhp : m->fhp; };
  auto dead = [&] { return t ? t->dead : m->dead; };

  ASSERT_TRUE(k.walkTo(0.f, 7.f));
  ASSERT_TRUE(k.runUntil([&] { return !pad.object().activeSelf(); }, 200));
  EXPECT_EQ(k.store().getInt(r.key, -1), 1);
  ASSERT_TRUE(k.runUntil([&] { return built.activeSelf(); }, 120));
  const float whole = full();
  for (int fall = 1; fall <= 3; ++fall) {
    ASSERT_TRUE(k.walkTo(0.f, 3.f));
    k.idle(120);
    // What the fall does: the key back to 0 (a machine's count one lower), hidden, its pad open.
    if (t) {
      t->hp = 0.f;
      t->dead = true;
    } else {
      m->hp = 0.f;
      m->dead = true;
    }
    built.setActive(false);
    k.store().setInt(r.key, 0);
    pad.object().setActive(true);
    EXPECT_EQ(pad.neededcoin, pad.fneededcoin) << "the full price again";
    // Onto the pad's near side: the tower comes back at completion, where the pad's middle is.
    ASSERT_TRUE(k.walkTo(0.f, 5.f)) << "fall " << fall;
    ASSERT_TRUE(k.runUntil([&] { return !pad.object().activeSelf(); }, 200)) << "fall " << fall;
    EXPECT_EQ(k.store().getInt(r.key, -1), 1) << "fall " << fall;
    // Back at completion, not a second later.
    EXPECT_TRUE(built.activeSelf()) << "fall " << fall;
    EXPECT_FALSE(dead()) << "fall " << fall;
    EXPECT_EQ(hp(), whole) << "fall " << fall;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PadRebuild,
                         ::testing::Values(Rebuild{"tower1", &unlocker::tower1, "tower1", true},
                                           Rebuild{"tower3", &unlocker::tower3, "tower3", true},
                                           Rebuild{"catapult", &unlocker::catapult, "catapult", false},
                                           Rebuild{"ballista", &unlocker::ballista, "ballista", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The catapult is raised by the factory's pad, whose count key is "factory": when the
// catapult falls it reopens that pad, which must stay open (its own key is still above
// `needed`) and bring the catapult back whole when paid again.
TEST(PadRebuild, TheFactoryPadStaysOpenForItsFallenCatapultAndRebuildsIt) {
  KingdomRun k("rebuild-factory");
  k.store().setInt("coin", 1000);
  k.store().setInt("wood", 1000);
  k.store().setInt("rock", 1000);
  k.start();
  auto& pad = k.component<unlocker>("Kingdom/Factory Pad");
  auto& catapult = k.component<machinePL>("Kingdom/Catapult");
  ASSERT_TRUE(k.walkTo(3.6f, -6.6f));
  ASSERT_TRUE(k.runUntil([&] { return catapult.object().activeSelf(); }, 400));
  EXPECT_EQ(k.store().getInt("factory", -1), 1);
  const float whole = catapult.fhp;
  // The factory put the hero in front of its walls, by the rock; away from the pad.
  k.hero().setPosition(ch::Vec3(0.f, 0.f, -2.f));
  k.idle(90);  // the raising is over

  // What the catapult's fall does: a wreck, its count one lower, its pad switched on.
  catapult.hp = 0.f;
  catapult.dead = true;
  k.store().setInt("catapult", k.store().getInt("catapult", 0) - 1);
  pad.object().setActive(true);
  k.idle(30);
  ASSERT_TRUE(pad.object().activeSelf()) << "the pad stays open for the rebuild";
  EXPECT_EQ(pad.neededcoin, pad.fneededcoin);

  // Back onto the pad's front: its middle is inside the factory's walls now.
  k.hero().setPosition(ch::Vec3(4.4f, 0.f, -9.f));
  ASSERT_TRUE(k.runUntil([&] { return !pad.object().activeSelf(); }, 400));
  EXPECT_FALSE(catapult.dead);
  EXPECT_EQ(catapult.hp, whole);
  EXPECT_TRUE(catapult.object().activeSelf());
}

// Only the first mage's place (needed 0) starts the mage story, which stops the joystick.
TEST(MagePlace, OnlyTheFirstPadStartsTheMageStory) {
  for (int needed : {0, 1}) {
    KingdomRun k("mageplace-" + std::to_string(needed));
    k.load();
    auto& pad = k.component<unlocker>("Kingdom/Throne Pad");
    pad.throne = false;
    pad.mageplace = true;
    pad.needed = needed;
    k.frame();
    auto& rig = k.component<cameramovement>("Main Camera");
    // The story stops the joystick as the pad completes, so the walk may end short of its goal.
    k.walkTo(0.f, 7.f);
    ASSERT_TRUE(k.runUntil([&] { return !pad.object().activeSelf(); }, 200));
    EXPECT_EQ(k.store().getInt("mageplace", -1), 1) << needed;
    EXPECT_EQ(rig.joystickmovement->enabled(), needed != 0) << "needed " << needed;
  }
}

}  // namespace
