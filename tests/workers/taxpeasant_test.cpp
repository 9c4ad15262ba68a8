// A tax peasant in the kingdom, end to end: the hero, steered by a scripted finger, chases it
// and punches it until its bag is empty.
#include <gtest/gtest.h>

#include "building/kingdom_run.h"
#include "building/unlocker.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/nav/nav_agent.h"
#include "workers/taxpeasant.h"

#include <cmath>
#include <string>
#include <vector>

#include "hero/player.h"
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include "tutorial/tutplayer.h"

namespace {

constexpr int kSecond = 60;

// Chases the peasant (a few frames towards where it stands now, again and again) until
// `done` holds.
template <class F>
bool chase(KingdomRun& k, TaxPeasant& p, F done, int maxFrames) {
  for (int i = 0; i < maxFrames; i += 6) {
    if (done()) return true;
    const ch::Vec3 at = p.object().position();
    k.walkTo(at.x, at.z, 0.6f, 6);
  }
  return done();
}

}  // namespace

TEST(TaxPeasants, ThreeBlowsGiveNineCoinsThenThePeasantRestsIndoorsAndComesOutRunning) {
  KingdomRun k("peasant");
  k.load();
  // The tutorial brings the peasants out; this one alone, so every blow lands on it.
  k.at("Kingdom/Village/Peasant 1").setActive(true);
  // The chase crosses pads, which would take the coins it is counting.
  k.scene().forEachObject([](ch::SceneObject& o) {
    if (auto* pad = o.getComponent<unlocker>()) pad->setEnabled(false);
  });
  k.frame();
  auto& p = k.component<TaxPeasant>("Kingdom/Village/Peasant 1");
  ASSERT_EQ(p.hitnum, 3);
  ASSERT_EQ(p.coins.size(), 9u);
  const int coins = k.store().getInt("coin", 25);
  ASSERT_EQ(coins, 25);
  int seen = p.hitnum;
  std::vector<int> released;
  ASSERT_TRUE(chase(
      k, p,
      [&] {
        if (p.hitnum != seen) {
          released.push_back(p.coinnum);
          seen = p.hitnum;
        }
        return p.hitnum == 0;
      },
      40 * kSecond));
  EXPECT_EQ(released, (std::vector<int>{3, 6, 0})) << "three coins a blow, round the pool";
  // The third blow sends it home at a run.
  k.idle(kSecond / 5);
  EXPECT_TRUE(p.gohouse);
  EXPECT_TRUE(p.animator->getBool("run"));
  EXPECT_FLOAT_EQ(p.agent->speed, TaxPeasant::runSpeed);
  // A fourth blow on the empty bag gives nothing.
  const int coinnum = p.coinnum;
  p.player = &k.hero();
  p.damage();
  EXPECT_EQ(p.hitnum, 0);
  EXPECT_EQ(p.coinnum, coinnum);

  ASSERT_TRUE(k.runUntil([&] { return !p.object().activeSelf(); }, 20 * kSecond)) << "reaches its house";
  const double indoors = k.scene().time();
  EXPECT_LT(ch::distance(p.object().position(), p.house->position()), TaxPeasant::arrival);
  EXPECT_EQ(p.house->getComponent<ch::Animator>()->currentState(0), "dooropen");
  ASSERT_TRUE(k.runUntil([&] { return p.object().activeSelf(); }, 20 * kSecond));
  EXPECT_NEAR(k.scene().time() - indoors, static_cast<double>(p.resettime), 0.05);
  EXPECT_EQ(p.hitnum, 3) << "a full bag again";
  EXPECT_TRUE(p.animator->getBool("run")) << "comes out running";
  EXPECT_FALSE(p.gohouse);

  // Every coin has reached the hero by now: nine, and not one more for the empty bag.
  EXPECT_EQ(k.store().getInt("coin", 25), coins + 9);
}

TEST(TaxPeasants, APeasantFarFromItsHomeAreaGivesUpTheSearchAndKeepsItsDestination) {
  KingdomRun k("peasant-lost");
  k.load();
  k.at("Kingdom/Village/Peasant 2").setActive(true);
  auto& p = k.component<TaxPeasant>("Kingdom/Village/Peasant 2");
  k.idle(10);
  const ch::Vec3 before = p.target;
  p.fps = ch::Vec3(400.f, 0.f, 400.f);  // its home area lies far off the ground
  ch::Log& log = p.scene().runtime().log();
  log.clear();
  p.FindRandomPointOnNavMesh();
  EXPECT_EQ(p.target, before);
  ASSERT_FALSE(log.history().empty());
  EXPECT_EQ(log.history().back(), "Did not find a point on the NavMesh within range");
}

TEST(TaxPeasants, ABlowDuringAPauseSendsThePeasantRunningAtOnce) {
  KingdomRun k("peasant-pause");
  k.load();
  k.at("Kingdom/Village/Peasant 3").setActive(true);
  k.frame();
  auto& p = k.component<TaxPeasant>("Kingdom/Village/Peasant 3");
  ASSERT_TRUE(k.runUntil([&] { return p.checkagain; }, 60 * kSecond)) << "pauses at some reached point";
  EXPECT_TRUE(p.agent->isStopped());
  EXPECT_FALSE(p.animator->getBool("walk"));
  const ch::Vec3 pausedAt = p.target;
  p.player = &k.hero();
  p.damage();
  EXPECT_EQ(p.hitnum, 2);
  k.idle(7);  // the reaction comes 0.1 s after the blow
  EXPECT_FALSE(p.agent->isStopped());
  EXPECT_TRUE(p.animator->getBool("run"));
  EXPECT_FLOAT_EQ(p.agent->speed, TaxPeasant::runSpeed);
  EXPECT_NE(p.target, pausedAt);
  EXPECT_LT(ch::distance(p.target, p.fps), p.homearea);
  EXPECT_TRUE(p.checkagain) << "the pause itself still runs out";
  ASSERT_TRUE(k.runUntil([&] { return !p.checkagain; }, 4 * kSecond));
}

namespace {

// The kingdom's safe area on the ground: the zone volume's sphere, seen from above.
struct SafeArea {
  ch::Vec3 middle;
  float radius;
  bool holds(const ch::Vec3& p, float margin) const { return std::hypot(p.x - middle.x, p.z - middle.z) < radius - margin; }
};
SafeArea safeArea(KingdomRun& k) {
  ch::SceneObject& zone = k.at("Kingdom/Zone Ring/Safe Area");
  const auto& sphere = *zone.getComponent<ch::SphereCollider>();
  const ch::Vec3 s = zone.lossyScale();
  return {zone.position(), sphere.radius * std::max({s.x, s.y, s.z})};
}

class TutorialVillagers : public ::testing::Test {
 protected:
  KingdomRun k{std::string("villagers-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  void SetUp() override {
    k.load();
    k.store().setInt("tut", 1);  // the meeting point passed: the villagers are out
    k.frame();
  }
  std::vector<TaxPeasant*> villagers() {
    std::vector<TaxPeasant*> v;
    for (int i = 1; i <= 3; ++i) v.push_back(&k.component<TaxPeasant>("Kingdom/Village/Peasant " + std::to_string(i)));
    return v;
  }
};

}  // namespace

// Struck, fleeing and strolling for three minutes, the villagers never leave the kingdom,
// where the hero chasing them is safe.
TEST_F(TutorialVillagers, StayInsideTheKingdomWhileChasedAndLeftAlone) {
  const SafeArea area = safeArea(k);
  auto everyoneInside = [&](const char* when) {
    for (TaxPeasant* p : villagers()) {
      if (p->object().activeSelf()) {
        ASSERT_TRUE(area.holds(p->object().position(), 0.5f))
            << p->object().name() << " at " << p->object().position().x << ", " << p->object().position().z << " " << when;
      }
    }
  };
  for (int i = 0; i < 60 * kSecond; i += 6) {  // a minute of chasing whoever is out
    TaxPeasant* p = villagers()[(i / 600) % 3];
    if (p->object().activeSelf()) k.walkTo(p->object().position().x, p->object().position().z, 0.6f, 6);
    else k.idle(6);
    everyoneInside("while chased");
  }
  for (int i = 0; i < 2 * 60 * kSecond; i += 30) {  // two minutes on their own
    k.idle(30);
    everyoneInside("left alone");
  }
}

// A player who walks to the villager the arrow points at empties all three bags within about
// a minute, and the tutorial moves on to the guard post.
TEST_F(TutorialVillagers, APlayerFollowingTheArrowEmptiesTheirBagsInAboutAMinute) {
  auto& tut = k.component<tutplayer>("Kingdom/Tutorial");
  auto step = [&] { return k.store().getInt("tut"); };
  const uint64_t from = k.scene().frameCount();
  while (step() >= 1 && step() <= 3 && k.scene().frameCount() - from < 120u * kSecond) {
    const ch::Vec3 goal = tut.targets[step()]->position();
    k.walkTo(goal.x, goal.z, 0.6f, 6);
  }
  EXPECT_EQ(step(), 4);
  EXPECT_LT(static_cast<double>(k.scene().frameCount() - from) / kSecond, 75.0);
  EXPECT_GT(k.hero().getComponent<Player>()->hp, 0.f) << "the hero never fainted";
}
