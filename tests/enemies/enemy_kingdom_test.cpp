// Enemy soldiers in the kingdom, end to end: the first wave of zone 2 comes from its camp
// over the navigation mesh, fights the hero and pays out its coins; the spawner waits for a
// wave to be gone before it sends the next and revives the first in place.
#include <gtest/gtest.h>

#include <vector>

#include "building/kingdom_run.h"
#include "combat/combattags.h"
#include "enemies/enemy.h"
#include "enemies/enemygen.h"
#include "hero/player.h"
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
  ASSERT_TRUE(k.runUntil([&] {
    for (Enemy* e : soldiers)
      if (e->closecombat && e->tempEnemy == &k.hero()) first = e;
    return first != nullptr;
  }, 60 * 40));
  EXPECT_LT(ch::distance(first->object().position(), k.hero().position()), 5.f);

  // Their strikes cost the hero their damage.
  float before = hero.hp;
  ASSERT_TRUE(k.runUntil([&] {
    if (hero.hp < before) return true;
    before = hero.hp;
    return false;
  }, 60 * 20));
  const float lost = before - hero.hp;
  EXPECT_TRUE(lost == first->dmg || lost == 2.f * first->dmg) << lost;

  // The hero's sword fells one: untagged at once, its coins fly to the hero, gone 3 s later.
  Enemy* felled = nullptr;
  const int coinsBefore = k.store().getInt("coin", 25);
  ASSERT_TRUE(k.runUntil([&] {
    for (Enemy* e : soldiers)
      if (e->dead) felled = e;
    return felled != nullptr;
  }, 60 * 40));
  EXPECT_TRUE(felled->object().compareTag(combattags::Untagged));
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
  ASSERT_TRUE(k.runUntil([&] {
    for (Enemy* e : crew)
      if (e->closecombat && e->tempEnemy == &k.hero()) return true;
    return false;
  }, 60 * 40)) << "a raider reaches the hero and locks on";
  float now = 0.f;
  for (Enemy* e : crew) now += ch::distance(e->object().position(), k.hero().position());
  EXPECT_LT(now, start - 10.f);
}

}  // namespace
