// The kingdom beyond the first zones: the safe area that follows the ring at every level, the
// zone pads that lead from level to level, and the guide that points at the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "building/kingdom_run.h"
#include "building/pricecard.h"
#include "building/unlocker.h"
#include "building/zoneupg.h"
#include "enemies/outpost.h"
#include "hero/cameramovement.h"
#include "hero/player.h"
#include "platform/assets/asset_root.h"
#include "platform/assets/build_list.h"
#include "platform/fx/particle_effect.h"

namespace {

// The ring's radius at the saved level (its local scale; the ring's mesh is two units across).
float ringRadius(KingdomRun& k) { return k.at("Kingdom/Zone Ring").localScale().x; }

class SafeArea : public ::testing::TestWithParam<int> {};

// Well inside the ring the hero keeps its health; a little outside, it drains.
TEST_P(SafeArea, FollowsTheRingAtEveryLevel) {
  const int level = GetParam();
  KingdomRun k("safe-area-" + std::to_string(level));
  k.store().setInt("zone", level);
  k.store().setInt("tut", 20);
  k.start();
  k.idle(400);  // the restore's show (and level 6's hidden ring) is over
  auto& zu = k.component<zoneupg>("Main Camera");
  const float r = ringRadius(k);
  ASSERT_EQ(r, zu.zoneradius[static_cast<size_t>(level)].x);
  auto& hero = k.component<Player>("Hero");
  ch::SceneObject& body = k.hero();
  // North-north-west, where no building stands at any level.
  const ch::Vec3 dir = ch::normalized(ch::Vec3(-0.35f, 0.f, 1.f));
  for (float at : {0.5f, 0.9f}) {
    body.setPosition(dir * (r * at));
    k.idle(90);
    EXPECT_EQ(hero.hp, hero.fhp) << "at " << at << " of the ring's radius " << r;
    EXPECT_FALSE(k.at("Main Camera/HUD/Experience/Drain Warning").activeSelf());
  }
  body.setPosition(dir * (r * 1.1f));
  k.idle(90);
  EXPECT_LT(hero.hp, hero.fhp) << "outside the ring of radius " << r;
  body.setPosition(dir * (r * 0.8f));
  const float back = hero.hp;
  k.idle(90);
  EXPECT_EQ(hero.hp, back) << "back inside, the drain stops";
}

INSTANTIATE_TEST_SUITE_P(Levels, SafeArea, ::testing::Range(0, 10),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

}  // namespace

namespace {

// Only the catapult's stones bring an outpost down: both spells, cast by the hero on foot or
// mounted right beside an open outpost, leave it standing at its first stage.
class SpellBesideOutpost : public ::testing::TestWithParam<std::tuple<const char*, ch::ParticleEffect * Player::*>> {};

TEST_P(SpellBesideOutpost, LeavesTheOutpostStanding) {
  const auto [body, effect] = GetParam();
  KingdomRun k(std::string("spell-outpost-") + body);
  k.store().setInt("zone", 7);
  k.store().setInt("tut", 20);
  k.start();
  k.idle(30);
  auto& post = k.component<outpost>("Kingdom/Siege and Defence/Outposts/Outpost Camp 0/Outpost");
  ASSERT_TRUE(post.object().activeInHierarchy());
  ch::SceneObject& hero = k.at(body);
  if (!hero.activeSelf()) k.component<cameramovement>("Main Camera").onhorse();
  k.frame();
  ASSERT_TRUE(hero.activeSelf());
  hero.setPosition(post.object().position() + ch::Vec3(0.f, 0.f, 2.f));
  k.frame();
  Player& p = k.component<Player>(body);
  (p.*effect)->play();
  k.scene().run(1.5);
  EXPECT_EQ(post.outposthit, 0) << "a spell is no catapult stone";
  EXPECT_TRUE(post.object().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Both, SpellBesideOutpost,
                         ::testing::Values(std::make_tuple("Hero", &Player::cast1), std::make_tuple("Hero", &Player::cast2),
                                           std::make_tuple("Hero Mounted", &Player::cast2)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)[4] ? "mounted" : "onfoot") +
                                  (std::get<1>(info.param) == &Player::cast1 ? "_lightning" : "_fire");
                         });

}  // namespace

namespace {

std::vector<unlocker*> allPads(KingdomRun& k) {
  std::vector<unlocker*> pads;
  k.scene().forEachObject([&](ch::SceneObject& o) {
    if (auto* u = o.getComponent<unlocker>()) pads.push_back(u);
  });
  return pads;
}

// Every kind of building the game knows stands somewhere in the kingdom, on a pad a player
// can reach: each kind's first pad (needed 0) sits in the scene.
TEST(KingdomLands, EverySixteenPadKindsIsPlacedFromItsFirstPad) {
  KingdomRun k("lands-kinds");
  k.start();
  std::set<std::string> kinds;
  for (unlocker* u : allPads(k))
    if (u->kind() != unlocker::Kind::none) kinds.insert(unlocker::kindName(u->kind()));
  EXPECT_EQ(kinds.size(), 16u);
  for (const char* name : {"throne", "barrack", "guard", "zone", "woodhouse", "houseupg", "smithhouse", "mine", "factory",
                           "catapult", "ballista", "mageplace", "tower1", "tower2", "tower3", "fish"})
    EXPECT_TRUE(kinds.count(name)) << name;
}

// At every level below the last exactly one zone pad is open, the one that leads to the next
// level, and each asks more than the one before.
TEST(KingdomLands, EachLevelOpensTheNextZonePadAtARisingPrice) {
  int lastCoins = 0;
  for (int level = 0; level <= 9; ++level) {
    KingdomRun k("lands-zone-pads-" + std::to_string(level));
    k.store().setInt("zone", level);
    k.store().setInt("tut", 20);
    k.start();
    k.idle(2);
    std::vector<unlocker*> open;
    for (unlocker* u : allPads(k))
      if (u->zone && u->object().activeInHierarchy()) open.push_back(u);
    if (level == 9) {
      EXPECT_TRUE(open.empty()) << "the last level has no zone pad left";
      continue;
    }
    ASSERT_EQ(open.size(), 1u) << "level " << level;
    EXPECT_EQ(open[0]->needed, level) << open[0]->object().path();
    EXPECT_GT(open[0]->fneededcoin, lastCoins) << open[0]->object().path();
    lastCoins = open[0]->fneededcoin;
    // The guide points at it.
    auto& rig = k.component<cameramovement>("Main Camera");
    k.idle(400);  // the restore's show is over
    rig.onshowguide();
    ASSERT_NE(rig.showobj, nullptr);
    const ch::Vec3 a = rig.showobj->position(), b = open[0]->object().position();
    EXPECT_LT(std::hypot(a.x - b.x, a.z - b.z), 0.5f) << "the guide shows " << rig.showobj->path() << " at level " << level;
  }
}

}  // namespace

namespace {

// The HUD's map button lifts the camera over the whole kingdom for a few seconds and brings it
// back behind the hero.
TEST(KingdomLands, TheMapButtonShowsTheWholeKingdomForAMoment) {
  KingdomRun k("lands-map-button");
  k.store().setInt("zone", 6);
  k.store().setInt("tut", 20);
  k.start();
  k.idle(400);  // the restore's show is over
  auto& rig = k.component<cameramovement>("Main Camera");
  ch::SceneObject& camera = k.at("Main Camera");
  const float behind = camera.position().y;
  ASSERT_FALSE(rig.showzone);
  k.tap("Main Camera/HUD/Info/Kingdom View");
  EXPECT_TRUE(rig.showzone);
  // The price cards, of reading size, would cover a map the size of the screen: they go.
  std::vector<pricecard*> cards;
  k.scene().forEachObject([&](ch::SceneObject& o) {
    if (auto* c = o.getComponent<pricecard>(); c && o.activeInHierarchy()) cards.push_back(c);
  });
  ASSERT_GT(cards.size(), 5u);
  float highest = behind, brightest = 1.f;
  for (int f = 0; f < 60 * 3; ++f) {
    k.frame();
    highest = std::max(highest, camera.position().y);
    if (f == 60) {
      brightest = 0.f;
      for (pricecard* c : cards) brightest = std::max(brightest, c->opacity());
    }
  }
  EXPECT_GT(highest, behind * 3.f) << "high over the kingdom at level 6";
  EXPECT_EQ(brightest, 0.f) << "no price card over the map";
  EXPECT_FALSE(rig.showzone) << "over after 3 s";
  k.idle(60 * 4);
  EXPECT_NEAR(camera.position().y, behind, 0.5f) << "back behind the hero";
  float uncovered = 0.f;
  for (pricecard* c : cards) uncovered = std::max(uncovered, c->opacity());
  EXPECT_EQ(uncovered, 1.f) << "the cards are back";
}

// The rig's scene-change control reloads the kingdom from the saved progress: the build list's
// scene at its index is the kingdom itself.
TEST(KingdomLands, TheSceneChangeControlReloadsTheKingdom) {
  const ch::BuildList list = ch::BuildList::load(ch::AssetRoot());
  ASSERT_GT(list.count(), cameramovement::mergeScene);
  EXPECT_EQ(list.scene(cameramovement::mergeScene), list.scene(0));
}

}  // namespace
