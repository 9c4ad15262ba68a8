// The player's siege machines, the defence towers and the enemy outposts in the kingdom, end to
// end: the starting state comes from the saved progress, everything else from a finger on the
// joystick and on the machines' buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "building/kingdom_run.h"
#include "combat/combattags.h"
#include "combat/fighter.h"
#include "enemies/enemy.h"
#include "enemies/machinepl.h"
#include "enemies/outpost.h"
#include "enemies/tower.h"
#include "game/hud_tap.h"
#include "hero/cameramovement.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/fx/particle_effect.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/sphere_collider.h"
#include "progress/levelloader.h"

namespace {

const std::string kCatapult = "Kingdom/Catapult";
const std::string kOutposts = "Kingdom/Siege and Defence/Outposts";

std::string camp(int i) { return kOutposts + "/Outpost Camp " + std::to_string(i); }

bool walkBool(ch::Animator* a) { return a && a->getBool("walk"); }

// A built catapult (the factory raises it) in the given zone; the horse is won, so its keeper
// does not wander in.
void builtCatapult(KingdomRun& k, int zone) {
  k.store().setInt("horse", 1);
  k.store().setInt("factory", 1);
  k.store().setInt("catapult", 1);
  k.store().setInt("zone", zone);
}

// In the later zones raiders and waves keep coming: an enemy that walks into the machine's
// volume while the finger is down takes the buttons away, and the player taps again.
void tapWhenShown(KingdomRun& k, ch::SceneObject& button, const std::string& path, const bool& done) {
  for (int tries = 0; tries < 20 && !done; ++tries) {
    if (!k.runUntil([&] { return button.activeSelf(); }, 60 * 30)) return;
    tapElement(k.scene(), path);
  }
}

// A start in a later zone shows the camera the zone's point of interest; the machines'
// buttons float over them, so a finger can reach them once the camera is back on the hero.
void settleCamera(KingdomRun& k) {
  auto& rig = k.component<cameramovement>("Main Camera");
  ASSERT_TRUE(k.runUntil([&] { return !rig.show && !rig.showzone; }, 60 * 12));
  k.idle(60 * 2);
}

TEST(SiegeKingdom, TheCatapultFollowsTheHeroOnlyWhenAskedAndStopsNearIt) {
  KingdomRun k("siege-follow");
  builtCatapult(k, 0);
  k.start();
  auto& m = k.component<machinePL>(kCatapult);
  ASSERT_TRUE(m.object().activeInHierarchy()) << "the factory's catapult stands";
  ASSERT_NE(m.followbtn, nullptr);
  ASSERT_NE(m.unfollowbtn, nullptr);
  k.idle(5);
  EXPECT_FALSE(m.followbtn->activeSelf()) << "far from the hero, no button";

  const ch::Vec3 at = m.object().position();
  ASSERT_TRUE(k.walkTo(at.x - 3.5f, at.z + 1.f, 0.4f));
  k.idle(2);
  EXPECT_TRUE(m.followbtn->activeSelf()) << "within 5 units the follow button shows";
  EXPECT_FALSE(m.unfollowbtn->activeSelf());
  EXPECT_FALSE(m.followbtn->child(0)->activeSelf()) << "the hint is for zone 5 only";

  tapElement(k.scene(), kCatapult + "/Buttons/Follow");
  EXPECT_TRUE(m.follow);
  EXPECT_TRUE(m.unfollowbtn->activeSelf()) << "a following machine offers stop-following";
  EXPECT_FALSE(m.followbtn->activeSelf());

  // The hero walks off; the machine rolls after it and halts within 3 units.
  ASSERT_TRUE(k.walkTo(at.x - 9.f, at.z + 7.f, 0.4f));
  EXPECT_GT(ch::distance(m.object().position(), at), 1.f) << "it rolls";
  ASSERT_TRUE(k.runUntil([&] { return !walkBool(m.animator) && m.agent->isStopped(); }, 60 * 20));
  EXPECT_LT(ch::distance(m.object().position(), k.hero().position()), 3.f + 0.05f);
  EXPECT_FALSE(walkBool(m.animopt)) << "the crew stops too";
  k.idle(60);
  EXPECT_LT(ch::distance(m.object().position(), k.hero().position()), 3.f + 0.05f) << "and stays stopped";
}

TEST(SiegeKingdom, InZoneFiveTheFollowButtonShowsItsHintAndStopFollowingHidesIt) {
  KingdomRun k("siege-hint");
  builtCatapult(k, 5);
  k.start();
  settleCamera(k);
  auto& m = k.component<machinePL>(kCatapult);
  const ch::Vec3 at = m.object().position();
  ASSERT_TRUE(k.walkTo(at.x - 3.5f, at.z + 1.f, 0.4f));
  // Raiders from the boat come first; the catapult deals with them, and its Follow button
  // floats over it all the while, so that the player may take it along at any time.
  int lockedFrames = 0, offeredWhileLocked = 0;
  ASSERT_TRUE(k.runUntil(
      [&] {
        if (m.closecombat) {
          ++lockedFrames;
          if (m.followbtn->activeSelf()) ++offeredWhileLocked;
          EXPECT_FALSE(m.unfollowbtn->activeSelf()) << "not following yet: no Stop";
        }
        return lockedFrames > 0 && m.followbtn->activeSelf();
      },
      60 * 60))
      << m.closecombat << " " << (m.tempEnemy ? m.tempEnemy->path() : "") << " "
      << ch::distance(m.object().position(), k.hero().position());
  EXPECT_GT(lockedFrames, 0) << "the raiders kept it busy first";
  EXPECT_GT(offeredWhileLocked, 0) << "Follow shows while it fights";
  ch::SceneObject* hint = m.followbtn->child(0);

  EXPECT_TRUE(hint->activeSelf()) << "zone 5 shows the hint";
  tapWhenShown(k, *m.followbtn, kCatapult + "/Buttons/Follow", m.follow);
  ASSERT_TRUE(m.follow);
  const bool& following = m.follow;
  bool stopped = false;
  for (int tries = 0; tries < 20 && !stopped; ++tries) {
    tapWhenShown(k, *m.unfollowbtn, kCatapult + "/Buttons/Stop", stopped);
    stopped = !following;
  }
  EXPECT_FALSE(m.follow);
  EXPECT_FALSE(hint->activeSelf()) << "stop-following hides the hint";
  EXPECT_FALSE(walkBool(m.animator));
}

}  // namespace

namespace {

const std::string kTower0 = "Kingdom/Siege and Defence/Tower 0";

TEST(SiegeKingdom, ATowerLocksOntoTheFirstEnemyAimsItsCrossbowAndShootsAtMostEveryTwoSeconds) {
  KingdomRun k("siege-tower");
  k.store().setInt("horse", 1);
  k.store().setInt("tower1", 1);
  k.store().setInt("zone", 2);
  k.start();
  auto& t = k.component<tower>(kTower0);
  ASSERT_TRUE(t.object().activeInHierarchy()) << "the paid pad shows its tower";
  EXPECT_FALSE(k.at("Kingdom/Siege and Defence/Defence Pads/Tower Pad 0").activeSelf());
  const ch::Quat rest = t.crossbow->rotation();

  // The first wave walks from its camp to the hero past the tower.  The tower's volume meets
  // an enemy's colliders, its own wide volume included: the first enemy reported is within
  // this much of the tower.
  const float reach = t.object().getComponent<ch::SphereCollider>()->radius;
  auto apart = [&](const ch::SceneObject& e) {
    float r = 0.f;
    for (auto* c : e.getComponents<ch::SphereCollider>()) r = std::max(r, c->radius);
    return ch::distance(e.position(), t.object().position()) - reach - r;
  };
  ASSERT_TRUE(k.runUntil([&] { return t.attack; }, 60 * 60)) << "an enemy comes within the tower's volume";
  ASSERT_NE(t.tempEnemy, nullptr);
  EXPECT_TRUE(t.tempEnemy->compareTag(combattags::Enemy));
  EXPECT_LT(apart(*t.tempEnemy), 0.5f) << "the first enemy reported, at its volume";
  std::vector<float> shots;
  float last = t.shoottime;
  bool turned = false;
  k.runUntil(
      [&] {
        if (ch::angle(t.crossbow->rotation(), rest) > 5.f) turned = true;
        if (t.shoottime != last) {
          last = t.shoottime;
          shots.push_back(last);
          // A shot leaves only at a target beyond 2.5 units, once the crossbow is aimed within 10 degrees.
          EXPECT_TRUE(t.tempEnemy == nullptr || t.targetDistance() > tower::minRange) << t.targetDistance();
          if (t.tempEnemy) {
            EXPECT_LT(fighter::aimAngle(t.crossbow->forward(), t.tempEnemy->position() - t.crossbow->position()),
                      fighter::aimDegrees);
          }
        }
        return shots.size() >= 3;
      },
      60 * 40);
  EXPECT_TRUE(turned) << "the crossbow part turns towards its target";
  ASSERT_GE(shots.size(), 2u);
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_GT(shots[i] - shots[i - 1], 2.f);
  EXPECT_GT(t.shoot->hitsReported(), 0u) << "its bolts strike";
}

// Collapse and rebuilding from real blows are played in siege_script_test.cpp; here a tower
// shown by a key other than exactly one payment is hacked down by the boat's raiders.
TEST(SiegeKingdom, ATowerWhoseKeyIsNotOneBringsNoPadBackAtItsCollapse) {
  KingdomRun k("siege-tower-key");
  k.store().setInt("horse", 1);
  k.store().setInt("zone", 3);
  k.store().setInt("tower1", 2);  // shown (key above needed), but not by exactly one payment
  k.start();
  auto& t = k.component<tower>(kTower0);
  ASSERT_TRUE(t.object().activeInHierarchy());
  ASSERT_TRUE(k.runUntil([&] { return t.dead; }, 60 * 60)) << "the raiders bring it down";
  EXPECT_TRUE(t.object().compareTag(combattags::Untagged));
  EXPECT_EQ(k.store().getInt("tower1", 0), 2);
  k.idle(5);
  EXPECT_FALSE(k.at("Kingdom/Siege and Defence/Defence Pads/Tower Pad 0").activeSelf());
}

}  // namespace

namespace {

// The hero, its crossbow upgraded, stands a little ahead of the built ballista with the bow in
// hand (the smithy's bow button) while the first wave walks up: an enemy that a ballista bolt
// has struck loses the ballista's dmg from every later hit through damage, the hero's own
// bolts included, which would otherwise cost the hero's strength.
TEST(SiegeKingdom, AnEnemyStruckByTheBallistaLosesItsDamageFromEveryLaterHit) {
  KingdomRun k("siege-ballista");
  k.store().setInt("horse", 1);
  k.store().setInt("ballista", 1);
  k.store().setInt("bowupg", 1);
  k.store().setInt("zone", 2);
  k.start();
  auto& b = k.component<machinePL>("Kingdom/Siege and Defence/Ballista");
  ASSERT_TRUE(b.object().activeInHierarchy());
  ASSERT_FALSE(b.catapult);
  const ch::Vec3 at = b.object().position();
  k.walkTo(0.f, -9.f, 0.4f);  // round the mine
  k.walkTo(at.x + 3.5f, at.z + 1.f, 0.4f);
  ASSERT_TRUE(k.walkTo(at.x + 7.f, at.z + 0.5f, 0.4f));
  tapElement(k.scene(), "Main Camera/HUD/Upgrade/Weapons/Bow Set");
  auto& hero = k.component<Player>("Hero");
  ASSERT_TRUE(hero.crossbow) << "the bow in hand";
  LevelLoader saved(k.store());
  saved.LoadplDMG();
  ASSERT_NE(saved.playerdmg, b.dmg) << "the hero's bolts would cost something else";

  std::vector<Enemy*> wave;
  k.at("Kingdom/Spawners/Spawner 0").getComponentsInChildren<Enemy>(wave, true);
  std::vector<float> hp;
  for (Enemy* e : wave) hp.push_back(e->hp);
  uint64_t bolts = hero.crossbowshoot->hitsReported(), ballista = b.shootp->hitsReported();
  int struck = 0, laterByHero = 0;
  ASSERT_TRUE(k.runUntil(
      [&] {
        const bool heroBolt = hero.crossbowshoot->hitsReported() != bolts, ballistaBolt = b.shootp->hitsReported() != ballista;
        bolts = hero.crossbowshoot->hitsReported();
        ballista = b.shootp->hitsReported();
        for (size_t i = 0; i < wave.size(); ++i) {
          Enemy* e = wave[i];
          const float lost = hp[i] - e->hp;
          hp[i] = e->hp;
          if (lost <= 0.f || e->machine != &b) continue;  // untouched, revived, or never struck by it
          EXPECT_FLOAT_EQ(lost, b.dmg) << e->object().path() << (heroBolt ? " by the hero's bolt" : "");
          if (ballistaBolt) ++struck;
          if (heroBolt && !ballistaBolt) ++laterByHero;
        }
        return struck > 0 && laterByHero > 0;
      },
      60 * 90))
      << "struck by the ballista " << struck << ", then by the hero's bolts " << laterByHero;
}

}  // namespace

namespace {

// The stones' stage rules at their edges (six stones from a real catapult are watched in
// siege_story_test.cpp): a stone at an outpost whose turn has not come leaves no mark,
// and one landing in the last second before the removal changes nothing.
TEST(SiegeKingdom, AStoneOutOfTurnOrInTheLastSecondLeavesNoMark) {
  KingdomRun k("siege-outpost-stages");
  k.store().setInt("zone", 7);
  k.start();
  auto& post = k.component<outpost>(camp(0) + "/Outpost");
  auto& second = k.component<outpost>(camp(1) + "/Outpost");
  ASSERT_TRUE(post.open());
  ASSERT_FALSE(second.open());
  second.hit();
  EXPECT_EQ(second.outposthit, 0) << "out of turn a stone leaves no mark";
  for (int i = 0; i < 6; ++i) post.hit();
  k.idle(2);
  EXPECT_EQ(post.animator->currentState(0), "outposthit6");
  post.hit();  // a stone in its last second
  EXPECT_EQ(post.animator->currentState(0), "outposthit6");
  k.idle(60);
  EXPECT_FALSE(post.object().activeSelf());
  EXPECT_EQ(k.store().getInt("outpost", 0), 1) << "removed and counted once";
  k.idle(120);
  EXPECT_EQ(k.store().getInt("outpost", 0), 1);
  EXPECT_TRUE(second.open()) << "now the second is open";
}

}  // namespace
