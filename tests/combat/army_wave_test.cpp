// The army against the first enemy wave of zone 2, in the kingdom: guards leave their beats
// to lock onto an enemy, chase it, strike only when close, and go back to their beats once it
// is down; an archer stands and shoots from under 6 units.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "building/kingdom_run.h"
#include "combat/guard.h"
#include "enemies/enemy.h"
#include "platform/anim/animator.h"
#include "platform/fx/particle_effect.h"
#include "platform/nav/nav_agent.h"

namespace {

// Appends to a fresh vector, so the caller has to check its size: a path with no soldiers under it
// gives an empty list rather than a failure here.
std::vector<Guard*> soldiersUnder(KingdomRun& k, const std::string& path) {
  std::vector<Guard*> out;
  k.at(path).getComponentsInChildren<Guard>(out, true);
  return out;
}

TEST(ArmyWave, GuardsFightTheWaveAndGoBackToTheirBeats) {
  KingdomRun k("army-wave");
  k.store().setInt("zone", 2);
  k.store().setInt("guardnum", 3);
  k.start();
  const auto guards = soldiersUnder(k, "Kingdom/Army/Guards");
  ASSERT_EQ(guards.size(), 3u);

  // Some guard locks onto an enemy soldier.
  Guard* g = nullptr;
  // Polls for at most 3600 frames, one minute at 60 a second. The loop has no break, so if several
  // guards lock on in the same frame the last one is followed. The Enemy check makes the lookup
  // after the wait non-null.
  ASSERT_TRUE(k.runUntil(
      [&] {
        for (Guard* one : guards)
          if (one->closecombat && one->tempEnemy && one->tempEnemy->getComponent<Enemy>()) g = one;
        return g != nullptr;
      },
      60 * 60));
  // Kept apart from tempEnemy, which changes when the guard drops this enemy. The chase below ends
  // on exactly that change.
  Enemy* e = g->tempEnemy->getComponent<Enemy>();
  EXPECT_FALSE(g->post) << "off its beat";
  EXPECT_TRUE(g->offscreen->activeSelf()) << "the combat marker shows";
  const ch::Vec3 post = g->postpos->position();
  auto* agent = g->object().getComponent<ch::NavAgent>();
  auto* anim = g->object().getComponent<ch::Animator>();

  // Chasing, striking when close, until the enemy is down.
  bool chased = false, struck = false;
  float nearest = 1e9f;
  ASSERT_TRUE(k.runUntil(
      [&] {
        // Tested before the distance is measured, so frames after the lock has moved on or the
        // guard has fallen count for nothing.
        if (g->tempEnemy != &e->object() || g->dead) return true;
        const float d = ch::distance(g->object().position(), e->object().position());
        nearest = std::min(nearest, d);
        if (anim->getBool("attack")) {
          struck = true;
          // With 0.15 of slack on both sides, a guard between meleeReach - 0.15 and meleeReach +
          // 0.15 may be either striking or running.
          EXPECT_LT(d, Guard::meleeReach + 0.15f) << "it strikes only when close";
          EXPECT_TRUE(agent->isStopped());
        } else if (anim->getBool("run")) {
          chased = true;
          EXPECT_GT(d, Guard::meleeReach - 0.15f);
        }
        return false;
      },
      60 * 60));
  // A guard that locks on when already within reach may never run, so closeness counts as well.
  EXPECT_TRUE(chased || nearest < Guard::meleeReach) << "it runs at the enemy";
  EXPECT_TRUE(struck);
  ASSERT_FALSE(g->dead) << "a guard holds against the first wave";
  // The wait also ends on a mere change of target. This tells a kill from that.
  EXPECT_TRUE(e->dead) << "the enemy fell";

  // Back to the beat once no enemy is near.
  ASSERT_TRUE(k.runUntil(
      [&] {
        const ch::Vec3 p = g->object().position();
        // The beat runs 3 units either way along z, so 3.5 leaves half a unit of slack, while x
        // may hardly vary.
        return g->post && !g->closecombat && std::abs(p.x - post.x) < 0.6f && std::abs(p.z - post.z) < 3.5f;
      },
      60 * 60))
      << g->object().name() << " never went back to its post";
  EXPECT_TRUE(anim->getBool("walk"));
  k.idle(60 * 11);
  EXPECT_FALSE(g->offscreen->activeSelf()) << "the marker hides 10 s after the fight began";
}

TEST(ArmyWave, AnArcherStandsAndShootsFromUnderSix) {
  KingdomRun k("army-archer");
  k.store().setInt("zone", 2);
  k.store().setInt("archernum", 1);
  k.start();
  Guard& a = k.component<Guard>("Kingdom/Army/Troops/Archer 1");
  auto* agent = a.object().getComponent<ch::NavAgent>();
  auto* anim = a.object().getComponent<ch::Animator>();
  ASSERT_TRUE(k.runUntil([&] { return a.closecombat && a.tempEnemy && a.tempEnemy->getComponent<Enemy>(); }, 60 * 60));
  Enemy* e = a.tempEnemy->getComponent<Enemy>();
  const float hpBefore = e->hp;
  bool shot = false;
  // The result is not checked, because a fallen enemy, a fallen archer and 40 s running out are
  // all accepted ends. The shot flag and the enemy's health decide the test.
  k.runUntil(
      [&] {
        if (a.tempEnemy != &e->object() || a.dead) return true;
        const float d = ch::distance(a.object().position(), e->object().position());
        if (anim->getBool("attack")) {
          EXPECT_LT(d, Guard::bowReach + 0.15f);
          EXPECT_TRUE(agent->isStopped()) << "it stands to shoot";
        } else if (d > Guard::bowReach + 0.15f) {
          EXPECT_FALSE(agent->isStopped());
        }
        // Sampled on each frame, since the effect may have stopped by the time the wait ends.
        if (a.crossbowshoot->isPlaying()) shot = true;
        return false;
      },
      60 * 40);
  EXPECT_TRUE(shot) << "a bolt flew";
  EXPECT_LT(e->hp, hpBefore) << "and hit";
  EXPECT_EQ(a.crossbowshoot->object().parent(), nullptr) << "the bolt flies on its own, not with the archer";
}

}  // namespace
