// Enemy soldiers, spawners and siege machines in a small arena with real contacts, agents,
// controllers and particle hits: the reach of strikes and bolts, the spawner's waiting and
// revival in place, the machine's aim and pay-out, a tower's release, and the player's machine
// coming round to a target it locked onto on the move.
#include <gtest/gtest.h>

#include "combat/arena.h"
#include "combat/fighter.h"
#include "enemies/enemygen.h"
#include "enemies/tower.h"

namespace {

TEST(EnemyRules, ACrossbowmanStopsBelowSixAndItsBoltsHurtTheHero) {
  Arena a;
  Enemy* e = a.soldier("Archer", {.at = {0.f, 0.f, 12.f}, .dmg = 2.f, .crossbow = true, .sight = 7.5f});
  a.hero->tempEnemy = &e->object();  // the hero counts the archer as its attacker
  ASSERT_TRUE(a.runUntil([&] { return e->closecombat; }, 20.f));
  ASSERT_TRUE(a.runUntil([&] { return e->animator->getBool("attack"); }, 10.f));
  const float stoodAt = ch::distance(e->object().position(), a.heroObj->position());
  EXPECT_LT(stoodAt, Enemy::crossbowReach);
  EXPECT_GT(stoodAt, 4.5f) << "it shoots from range instead of closing in";
  ASSERT_TRUE(a.runUntil([&] { return a.hero->hp < 50.f; }, 10.f)) << "a bolt struck";
  EXPECT_FLOAT_EQ(a.hero->hp, 48.f);
  a.runSeconds(2.f);
  EXPECT_NEAR(ch::distance(e->object().position(), a.heroObj->position()), stoodAt, 0.05f) << "it stands to shoot";
}

TEST(EnemyRules, AMeleeStrikeLandsOnlyBelowTwo) {
  Arena a;
  Enemy* e = a.soldier("Axeman", {.at = {0.f, 0.f, 3.f}, .dmg = 2.f, .guard = true});
  a.hero->tempEnemy = &e->object();
  a.scene.runFrames(1);
  e->animator->setController("enemy");
  struct Case {
    float z;
    float loss;
  } cases[] = {{3.f, 0.f}, {2.f, 0.f}, {1.9f, 2.f}};
  for (const auto& c : cases) {
    e->tempEnemy = a.heroObj;
    e->closecombat = true;
    e->object().setPosition(ch::Vec3(0.f, 0.f, c.z));
    const float before = a.hero->hp;
    e->doneslash();
    EXPECT_FLOAT_EQ(before - a.hero->hp, c.loss) << "at " << c.z;
  }
}

TEST(EnemyRules, TheSpawnerWaitsForAStandingWaveAndRevivesItInPlace) {
  Arena a;
  ch::SceneObject* camp = a.scene.createObject("Camp");
  camp->setPosition(ch::Vec3(10.f, 0.f, 10.f));
  ch::SceneObject* g1 = a.scene.createObject("Group 1", camp);
  ch::SceneObject* g2 = a.scene.createObject("Group 2", camp);
  Enemy* e1 = a.soldier("Soldier 1", {.at = {0.f, 0.f, 0.f}, .guard = true, .parent = g1});
  Enemy* e2 = a.soldier("Soldier 2", {.at = {1.f, 0.f, 0.f}, .guard = true, .parent = g1});
  machine* m = a.siege("Ram", {0.f, 0.f, 3.f}, 4.f, 3.f, 2, g2);
  g1->setActive(false);
  g2->setActive(false);
  auto* gen = camp->addComponent<enemygen>();
  gen->gentime = 5.f;
  gen->enemies = {g1, g2};
  a.scene.runFrames(1);

  a.runSeconds(4.9f);
  EXPECT_FALSE(g1->activeSelf());
  a.runSeconds(0.2f);
  ASSERT_TRUE(g1->activeSelf()) << "sent gentime after start";
  EXPECT_EQ(gen->enemynum, 1);

  // At the next step a soldier still stands: it looks again every 10 s.
  e1->tempEnemy = a.heroObj;
  for (int i = 0; i < 4; ++i) e1->damage();
  ASSERT_TRUE(e1->dead);
  a.runSeconds(5.f + 9.8f);
  EXPECT_FALSE(g2->activeSelf()) << "held back while Soldier 2 stands";
  e2->object().setPosition(ch::Vec3(14.f, 0.f, 12.f));
  e2->tempEnemy = a.heroObj;
  for (int i = 0; i < 4; ++i) e2->damage();
  a.runSeconds(10.4f);  // the step after it is gone
  ASSERT_TRUE(g2->activeSelf()) << "sent once every soldier of the wave is inactive";
  EXPECT_EQ(gen->enemynum, 0) << "wrapped";

  // A group of machines alone never holds it back: the next step revives group 1 in place.
  ASSERT_TRUE(a.runUntil([&] { return e1->object().activeSelf() && e2->object().activeSelf(); }, 6.f));
  EXPECT_TRUE(m->object().activeSelf());
  for (Enemy* e : {e1, e2}) {
    EXPECT_FALSE(e->dead);
    EXPECT_EQ(e->hp, e->fhp);
    EXPECT_TRUE(e->object().compareTag(combattags::Enemy));
  }
  EXPECT_NEAR(ch::distance(e2->object().localPosition(), ch::Vec3(1.f, 0.f, 0.f)), 0.f, 1e-3f) << "in place";
}

TEST(EnemyRules, AMachineTurnsAndFiresOnlyWhenAimedAndPaysOnlyTheHero) {
  Arena a;
  machine* m = a.siege("Ram", {6.f, 0.f, 0.f});
  a.scene.runFrames(1);
  m->object().setRotation(ch::euler(0.f, 0.f, 0.f));  // facing +z, the hero at 90 degrees
  ASSERT_TRUE(a.runUntil([&] { return m->closecombat; }, 2.f));
  EXPECT_EQ(m->tempEnemy, a.heroObj);
  bool shotBeforeAimed = false, aimed = false;
  ASSERT_TRUE(a.runUntil(
      [&] {
        const float angle = fighter::aimAngle(m->object().forward(), a.heroObj->position() - m->object().position());
        if (angle < fighter::aimDegrees) aimed = true;
        if (m->shootp->isPlaying() && !aimed) shotBeforeAimed = true;
        return m->shootp->isPlaying();
      },
      6.f));
  EXPECT_FALSE(shotBeforeAimed);
  EXPECT_TRUE(aimed);
  ASSERT_TRUE(a.runUntil([&] { return a.hero->hp < 50.f; }, 4.f)) << "the ballista shot struck the hero";
  EXPECT_EQ(a.hero->machine, m) << "and is remembered";

  // The hero's blows fell it: its coins fly to the hero.
  a.run.store().setFloat("playerdmg", 2.f);
  m->damage();
  m->damage();
  EXPECT_TRUE(m->dead);
  for (auto* c : m->coins) EXPECT_TRUE(c->activeSelf());
  a.runSeconds(3.2f);
  EXPECT_FALSE(m->object().activeSelf());
  EXPECT_GE(a.coinsSaved(), static_cast<int>(m->coins.size()));
}

TEST(EnemyRules, ATowerShotRetargetsAFreeSoldierWithoutLockingIt) {
  Arena a;
  Enemy* e = a.soldier("Raider", {.at = {0.f, 0.f, 12.f}, .hp = 10.f});
  ch::SceneObject* post = a.scene.createObject("Tower");
  post->setTag(combattags::Guard);
  post->setPosition(ch::Vec3(8.f, 0.f, 12.f));
  post->addComponent<tower>()->dmg = 3.f;
  ch::SceneObject* shot = a.scene.createObject("Shot", post);
  shot->setTag(combattags::tballista);
  a.scene.runFrames(1);
  const float z0 = e->object().position().z;
  e->particleHit(*shot);
  EXPECT_EQ(e->tempEnemy, post);
  EXPECT_FALSE(e->closecombat);
  EXPECT_FLOAT_EQ(e->hp, 7.f) << "the tower's damage";
  a.runSeconds(1.f);
  EXPECT_LT(e->object().position().z, z0 - 0.5f) << "it keeps walking to the hero";
}

TEST(EnemyRules, AStationarySoldierWaitsUntilSomethingComesNear) {
  Arena a;
  Enemy* e = a.soldier("Sentry", {.at = {0.f, 0.f, 10.f}, .guard = true});
  a.runSeconds(3.f);
  EXPECT_NEAR(e->object().position().z, 10.f, 1e-3f);
  a.heroObj->setPosition(ch::Vec3(0.f, 0.f, 7.f));
  ASSERT_TRUE(a.runUntil([&] { return e->closecombat; }, 1.f));
  a.runSeconds(1.f);
  EXPECT_LT(e->object().position().z, 9.5f) << "locked, it chases";
}

// Once the horse is won, its keeper stays away, unless a spawner brings it or it stands
// among a mage's captors.
TEST(EnemyRules, AHorseKeeperIsGoneOnceTheHorseIsWon) {
  struct Case {
    const char* where;
    bool won, underSpawner, underMage, stays;
  } cases[] = {
      {"horse not won", false, false, false, true},
      {"won, on its own", true, false, false, false},
      {"won, in a spawner's group", true, true, false, true},
      {"won, among captors", true, false, true, true},
  };
  for (const auto& c : cases) {
    Arena a;
    a.run.store().setInt("horse", c.won ? 1 : 0);
    ch::SceneObject* parent = a.scene.createObject("Parent");
    if (c.underSpawner) parent->addComponent<enemygen>()->gentime = 1000.f;
    if (c.underMage) parent->setTag(combattags::mage);
    Enemy* e = a.soldier("Keeper", {.horse = true, .parent = parent});
    e->object().setActive(false);
    e->object().setActive(true);
    EXPECT_EQ(e->object().activeSelf(), c.stays) << c.where;
  }
}

}  // namespace

namespace {

// Any enemy leaving a tower's volume frees the tower, even one it was not aiming at; the next
// physics step locks onto the first enemy still reported inside.
TEST(EnemyRules, AnyEnemyLeavingATowersVolumeFreesItAndItLocksAgainOnWhatIsLeft) {
  Arena a;
  ch::SceneObject* post = a.scene.createObject("Tower");
  post->setTag(combattags::Guard);
  post->setPosition(ch::Vec3(10.f, 0.f, 10.f));
  auto* volume = post->addComponent<ch::SphereCollider>();
  volume->isTrigger = true;
  volume->radius = 5.f;
  auto* t = post->addComponent<tower>();
  Enemy* first = a.soldier("First", {.at = {10.f, 0.f, 13.f}, .guard = true, .sight = 0.5f});
  Enemy* second = a.soldier("Second", {.at = {13.f, 0.f, 10.f}, .guard = true, .sight = 0.5f});
  ASSERT_TRUE(a.runUntil([&] { return t->attack; }, 1.f));
  Enemy* aimed = t->tempEnemy == &first->object() ? first : second;
  Enemy* other = aimed == first ? second : first;
  ASSERT_EQ(t->tempEnemy, &aimed->object());

  other->object().setPosition(ch::Vec3(30.f, 0.f, 30.f));  // out of the volume
  bool freed = false;
  ASSERT_TRUE(a.runUntil(
      [&] {
        freed = freed || !t->attack;
        return freed && t->attack;
      },
      1.f))
      << "freed " << freed;
  EXPECT_EQ(t->tempEnemy, &aimed->object()) << "locked again on the one still inside";
}

}  // namespace

namespace {

// A player's machine locked while it still rolls after the hero comes round to its target:
// its agent rolls it on until the aim holds but no longer turns it back along its way, so it
// aims, halts and fires.  It stands after the release, turned by its agent again.
TEST(EnemyRules, APlayersMachineLockedOnTheMoveComesRoundAimsAndHalts) {
  Arena a;
  machinePL* m = a.playerSiege("Catapult", ch::Vec3(0.f, 0.f, -10.f));
  ch::SceneObject* o = &m->object();
  ch::NavAgent* agent = o->getComponent<ch::NavAgent>();
  a.scene.runFrames(1);
  m->followon();
  a.runSeconds(1.f);
  ASSERT_FALSE(agent->isStopped()) << "rolling after the hero";

  // An enemy standing off to its side, inside its volume.
  Enemy* e = a.soldier("Raider", {.at = {6.f, 0.f, o->position().z + 1.f}, .hp = 100.f, .guard = true, .sight = 0.5f});
  ASSERT_TRUE(a.runUntil([&] { return m->closecombat; }, 1.f));
  ASSERT_TRUE(a.runUntil([&] { return m->animator->getBool("attack"); }, 1.f)) << "it comes round within a second";
  EXPECT_LT(fighter::aimAngle(o->forward(), e->object().position() - o->position()), fighter::aimDegrees);
  EXPECT_TRUE(agent->isStopped()) << "aimed, it halts";
  EXPECT_FALSE(agent->updateRotation);

  e->object().setActive(false);  // gone: released, it follows the hero again, turned by its agent
  a.runSeconds(0.2f);
  EXPECT_FALSE(m->closecombat);
  EXPECT_TRUE(agent->updateRotation);
}

}  // namespace
