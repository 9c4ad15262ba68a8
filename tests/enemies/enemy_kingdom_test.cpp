// Enemy soldiers in the kingdom, end to end: the first wave of zone 2 comes from its camp
// over the navigation mesh, fights the hero and pays out its coins; the spawner waits for a
// wave to be gone before it sends the next and revives the first in place.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "building/kingdom_run.h"
#include "building/zoneupg.h"
#include "combat/combattags.h"
#include "economy/tree.h"
#include "enemies/enemy.h"
#include "enemies/enemygen.h"
#include "hero/player.h"
#include "platform/fx/particle_effect.h"
#include "progression/playerui.h"

namespace {

std::vector<Enemy*> soldiersOf(ch::SceneObject& group) {
  std::vector<Enemy*> out;
  group.getComponentsInChildren<Enemy>(out, true);
  return out;
}

TEST(EnemyKingdom, TheFirstWaveComesOnTimeFightsTheHeroAndPaysItsCoins) {
  KingdomRun k("enemy-wave");
  k.store().setInt("zone", 2);
  k.start();
  auto& gen = k.component<enemygen>("Kingdom/Spawners/Spawner 0");
  ch::SceneObject& group = k.at("Kingdom/Spawners/Spawner 0/Group 1");
  Player& hero = k.component<Player>("Hero");
  const auto soldiers = soldiersOf(group);
  ASSERT_FALSE(soldiers.empty());

  ASSERT_TRUE(k.runUntil([&] { return k.scene().time() >= gen.gentime - 0.05; }, 4000));
  EXPECT_FALSE(group.activeSelf()) << "nothing comes before gentime";
  k.idle(6);
  ASSERT_TRUE(group.activeSelf()) << "the first group is sent gentime after the start";

  // They walk the mesh to the hero and lock on.
  Enemy* first = nullptr;
  ASSERT_TRUE(k.runUntil(
      [&] {
        for (Enemy* e : soldiers)
          if (e->closecombat && e->tempEnemy == &k.hero()) first = e;
        return first != nullptr;
      },
      60 * 40));
  EXPECT_LT(ch::distance(first->object().position(), k.hero().position()), 5.f);

  // Their strikes cost the hero their damage.
  float before = hero.hp;
  ASSERT_TRUE(k.runUntil(
      [&] {
        if (hero.hp < before) return true;
        before = hero.hp;
        return false;
      },
      60 * 20));
  const float lost = before - hero.hp;
  EXPECT_TRUE(lost == first->dmg || lost == 2.f * first->dmg) << lost;

  // The hero's sword fells one: untagged at once, its coins fly to the hero, gone 3 s later.
  Enemy* felled = nullptr;
  const int coinsBefore = k.store().getInt("coin", 25);
  ASSERT_TRUE(k.runUntil(
      [&] {
        for (Enemy* e : soldiers)
          if (e->dead) felled = e;
        return felled != nullptr;
      },
      60 * 40));
  EXPECT_TRUE(felled->object().compareTag(combattags::Untagged));
  ASSERT_EQ(hero.dmgs.size(), 6u);
  ASSERT_NE(hero.dmgs[0], nullptr);
  EXPECT_TRUE(hero.dmgs[0]->isPlaying()) << "the damage number of strength 1.0 over the felled soldier";
  for (ch::SceneObject* c : felled->coins) EXPECT_TRUE(c->activeSelf());
  k.idle(60 * 3 - 8);
  EXPECT_TRUE(felled->object().activeSelf()) << "it lies 3 s";
  k.idle(10);
  EXPECT_FALSE(felled->object().activeSelf());
  int fallen = 0;
  for (Enemy* e : soldiers) fallen += e->dead ? 1 : 0;
  k.idle(60 * 2);
  EXPECT_GE(k.store().getInt("coin", 25), coinsBefore + static_cast<int>(felled->coins.size()));
  EXPECT_LE(k.store().getInt("coin", 25), coinsBefore + fallen * static_cast<int>(felled->coins.size()) + 6);
}

}  // namespace

namespace {

TEST(EnemyKingdom, TheCampWaitsForItsWaveToFallThenRevivesItInPlace) {
  KingdomRun k("enemy-camp");
  k.store().setInt("zone", 2);
  k.start();
  auto& gen = k.component<enemygen>("Kingdom/Spawners/Spawner 0");
  ch::SceneObject& g1 = k.at("Kingdom/Spawners/Spawner 0/Group 1");
  ch::SceneObject& g2 = k.at("Kingdom/Spawners/Spawner 0/Group 2");
  const auto first = soldiersOf(g1);
  ASSERT_TRUE(k.runUntil([&] { return g1.activeSelf(); }, 60 * 30));
  const double sent = k.scene().time();
  // The hero fights where it stands; the next wave waits until the first is gone.
  ASSERT_TRUE(k.runUntil([&] { return g2.activeSelf(); }, 60 * 120));
  const double next = k.scene().time() - sent;
  for (Enemy* e : first) EXPECT_FALSE(e->object().activeSelf()) << "every soldier of the first wave is gone";
  EXPECT_GE(next, gen.gentime - 0.1);
  // Steps after the first come gentime after a send, then every 10 s while a wave stands.
  const double extra = next - gen.gentime;
  EXPECT_NEAR(extra - 10.0 * std::round(extra / 10.0), 0.0, 0.05) << next;

  // The second wave falls too (the hero goes after a crossbowman that keeps its distance);
  // the first comes back where it was placed, whole.
  const auto second = soldiersOf(g2);
  for (int tries = 0; tries < 40 && !first[0]->object().activeSelf(); ++tries) {
    Enemy* standing = nullptr;
    for (Enemy* e : second)
      if (e->object().activeSelf() && !e->dead) standing = e;
    if (standing) {
      const ch::Vec3 at = standing->object().position();
      k.walkTo(at.x, at.z, 1.2f, 240);
    }
    k.runUntil([&] { return first[0]->object().activeSelf(); }, 60 * 4);
  }
  ASSERT_TRUE(first[0]->object().activeSelf());
  for (Enemy* e : first) {
    EXPECT_TRUE(e->object().activeSelf());
    EXPECT_FALSE(e->dead);
    EXPECT_EQ(e->hp, e->fhp);
    EXPECT_LT(ch::distance(e->object().localPosition(), e->fpos), 0.2f);
  }
}

TEST(EnemyKingdom, TheHorseKeeperFelledByTheSwordGivesTheHorseAndStaysAwayAfterARestart) {
  KingdomRun k("enemy-horse");
  k.store().setInt("zone", 2);
  k.start();
  auto& keeper = k.component<Enemy>("Kingdom/Eastern Field/Horse Keeper");
  ASSERT_TRUE(keeper.object().activeInHierarchy()) << "the second zone opens the eastern field";
  auto& ui = *k.component<Player>("Hero").playerUI;
  ASSERT_NE(ui.horsebtn, nullptr);
  EXPECT_FALSE(ui.horsebtn->activeSelf());
  const ch::Vec3 at = keeper.object().position();
  k.walkTo(at.x - 1.2f, at.z, 0.4f, 900);
  ASSERT_TRUE(k.runUntil([&] { return keeper.dead; }, 60 * 40)) << "the hero's sword fells it";
  EXPECT_EQ(k.store().getInt("horse", 0), 1);
  EXPECT_TRUE(ui.horsebtn->activeSelf()) << "the mount button shows";

  k.restart();
  EXPECT_FALSE(k.at("Kingdom/Eastern Field/Horse Keeper").activeSelf()) << "gone at once once the horse is won";
}

TEST(EnemyKingdom, TheBoatLandsAndItsRaidersChaseTheHero) {
  KingdomRun k("enemy-boat");
  k.store().setInt("zone", 3);
  k.start();
  ch::SceneObject& raiders = k.at("Kingdom/Boat/Raiders");
  ASSERT_TRUE(k.runUntil([&] { return raiders.activeSelf(); }, 60 * 20));
  const auto crew = soldiersOf(raiders);
  ASSERT_EQ(crew.size(), 3u);
  float start = 0.f;
  for (Enemy* e : crew) start += ch::distance(e->object().position(), k.hero().position());
  ASSERT_TRUE(k.runUntil(
      [&] {
        for (Enemy* e : crew)
          if (e->closecombat && e->tempEnemy == &k.hero()) return true;
        return false;
      },
      60 * 40))
      << "a raider reaches the hero and locks on";
  float now = 0.f;
  for (Enemy* e : crew) now += ch::distance(e->object().position(), k.hero().position());
  EXPECT_LT(now, start - 10.f);
}

// A zone up stands every camp down at once, whoever is mid-fight: the hero locked onto a
// soldier that vanished must be free again to chop, tax and fight the next wave.
TEST(EnemyKingdom, AZoneUpMidFightLeavesTheHeroFreeToWork) {
  KingdomRun k("enemy-zone-up");
  k.store().setInt("zone", 2);
  k.start();
  Player& hero = k.component<Player>("Hero");
  ASSERT_TRUE(k.runUntil([&] { return hero.closecombat && hero.tempEnemy; }, 60 * 90)) << "the first wave reaches the hero";
  ch::SceneObject* foe = hero.tempEnemy;

  k.store().setInt("zone", 3);
  k.component<zoneupg>("Main Camera").zoneupdate();
  k.idle(2);
  ASSERT_FALSE(foe->activeInHierarchy()) << "the old camp's soldiers are gone";
  EXPECT_FALSE(hero.closecombat);
  EXPECT_EQ(hero.tempEnemy, nullptr);

  // Set beside a tree and pushed into it, the hero works it.
  auto& oak = k.component<tree>("Forest/Tree 1");
  const int hits = oak.cutnum;
  const ch::Vec3 at = oak.object().position();
  k.hero().setPosition(ch::Vec3(at.x - 1.5f, 0.f, at.z));
  k.idle(2);
  k.walkTo(at.x, at.z, 0.3f, 30);
  EXPECT_TRUE(k.runUntil([&] { return oak.cutnum < hits; }, 60 * 6)) << "the hero swings at the tree";
}

}  // namespace
