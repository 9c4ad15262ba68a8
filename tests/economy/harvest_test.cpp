// Trees, rocks and their pickup pools, with the real components, the real physics world and
// the real store.
#include <gtest/gtest.h>

#include <vector>

#include "economy/resources.h"
#include "economy/rock.h"
#include "economy/rocks.h"
#include "economy/tree.h"
#include "economy/wood.h"
#include "platform/anim/animator.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/physics/body.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/ground_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/text_label.h"
#include "support/scenario.h"

namespace {

// Holds one scene with a hero, a ground plane and four counters. Tests strike by calling cut or
// cutwc themselves, advance the scene by frames or seconds, then read the fields, labels and
// store. GoogleTest builds a new instance for each test, so stored counts do not carry over from
// one to the next.
class Harvest : public ::testing::Test {
 protected:
  ch::test::Scenario run{9};
  // Bound to the scene inside run, so run must stay declared above it: members are initialised in
  // declaration order.
  ch::Scene& scene = run.scene();
  ch::SceneObject* heroObj = nullptr;
  resources* counters = nullptr;

  void SetUp() override {
    ch::SceneObject* cam = &run.addMainCamera()->object();
    ch::SceneObject* hud = scene.createObject("HUD", cam);
    counters = hud->addComponent<resources>();
    // Pairs each label's object name with the resources field it fills, so one loop can build and
    // wire all four. The animator sits on the label's own object, where the pulse test looks for
    // it.
    for (auto [name, slot] : {std::pair{"Coins", &resources::cointxt},
                              {"Wood", &resources::woodtxt},
                              {"Stone", &resources::rocktxt},
                              {"Fish", &resources::fishtxt}}) {
      ch::SceneObject* o = scene.createObject(name, hud);
      counters->*slot = o->addComponent<ch::TextLabel>();
      o->addComponent<ch::Animator>()->setController("counter");
    }
    ch::SceneObject* ground = scene.createObject("Ground");
    ground->addComponent<ch::GroundCollider>();
    heroObj = scene.createObject("Hero");
    // Three units from the origin, where trees and rocks are created, so a released pickup has a
    // real distance to fly.
    heroObj->setPosition(ch::Vec3(0.f, 0.f, -3.f));
  }

  // A pool of `n` inactive pickups of type T under `source`.
  template <class T>
  std::vector<ch::SceneObject*> pool(ch::SceneObject* source, int n) {
    std::vector<ch::SceneObject*> out;
    for (int i = 0; i < n; ++i) {
      ch::SceneObject* p = scene.createObject("Pickup " + std::to_string(i), source);
      p->setActive(false);  // pooled from the start, as a scene file lays them out
      // The x offset cycles through -0.3, 0 and 0.3, so the three pickups of one hit start side by
      // side. The fourth shares the first one's place.
      p->setLocalPosition(ch::Vec3(0.3f * static_cast<float>(i % 3) - 0.3f, 1.2f, 0.8f));
      p->addComponent<T>();
      p->addComponent<ch::Body>()->mass = 0.1f;
      p->addComponent<ch::BoxCollider>()->size = ch::Vec3(0.3f);
      out.push_back(p);
    }
    return out;
  }
  tree* makeTree(int poolSize) {
    ch::SceneObject* o = scene.createObject("Tree");
    auto* t = o->addComponent<tree>();
    auto* cap = o->addComponent<ch::CapsuleCollider>();
    cap->center = ch::Vec3(0.f, 2.f, 0.f);
    cap->height = 4.f;
    o->addComponent<ch::Animator>()->setController("tree");
    t->woods = pool<wood>(o, poolSize);
    t->player = heroObj;
    return t;
  }
  int activeCount(const std::vector<ch::SceneObject*>& v) {
    int n = 0;
    // Reads the pickup's own flag, so the state of its parents does not affect the count.
    for (auto* o : v) n += o->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(Harvest, CountersShowTheDefaultsOfANewGame) {
  scene.runFrames(1);
  EXPECT_EQ(counters->cointxt->text, "25");
  EXPECT_EQ(counters->woodtxt->text, "10");
  EXPECT_EQ(counters->rocktxt->text, "10");
  EXPECT_EQ(counters->fishtxt->text, "0");
}

TEST_F(Harvest, ARefreshShowsTheStoredCountAndPulses) {
  scene.runFrames(1);
  // The negative count also shows that the label prints the stored value as it is, without
  // clamping it at zero.
  run.store().setInt("wood", -3);  // written by someone else; the refresh reads the store
  counters->updatewood();
  EXPECT_EQ(counters->woodtxt->text, "-3");
  EXPECT_EQ(counters->cointxt->text, "25");
  auto* a = counters->woodtxt->object().getComponent<ch::Animator>();
  EXPECT_TRUE(a->isInState(0, "textscale"));
  // Lets the pulse run on for a while, so that a time near zero below can only come from a
  // restart.
  scene.runFrames(10);
  counters->updatewood();  // a second refresh restarts the pulse
  EXPECT_LT(a->normalizedTime(0), 0.01f);
}

TEST_F(Harvest, FourHeroHitsFellTheTreeAndTwelvePickupsAddTwelveWood) {
  tree* t = makeTree(12);
  scene.runFrames(1);
  auto* anim = t->object().getComponent<ch::Animator>();
  const char* stages[] = {"treecut1", "treecut2", "treecut3", "treecut4"};
  for (int hit = 0; hit < 4; ++hit) {
    t->cut();
    EXPECT_TRUE(anim->isInState(0, stages[hit])) << hit;
    EXPECT_EQ(activeCount(t->woods), 3 * (hit + 1));
    // A third of a second at 60 frames per second. At the fourth hit the first pickups are only
    // one second old, still inside their 2 s wait, so none has been collected and the active count
    // grows by three each time.
    scene.runFrames(20);
  }
  EXPECT_EQ(t->cutnum, 0);
  EXPECT_FALSE(t->object().getComponent<ch::CapsuleCollider>()->enabled());
  EXPECT_EQ(t->woodnum, 0);  // wrapped

  // Each pickup waits 2 s on the ground, then flies to the hero at 10 units per second.
  scene.run(6.0);
  // The 10 wood of a new game plus 12 pickups. The fallback of -1 would show up if the key had
  // never been written.
  EXPECT_EQ(run.store().getInt("wood", -1), 22);
  EXPECT_EQ(counters->woodtxt->text, "22");
  EXPECT_EQ(activeCount(t->woods), 0);
  for (auto* w : t->woods) EXPECT_EQ(w->parent(), &t->object());  // back in the pool

  scene.run(3.3);  // 9.63 s after the felling hit: still felled
  EXPECT_EQ(t->cutnum, 0);
  // The 20 frames after the last hit make 0.33 s, and with 6.0, 3.3 and 0.5 s the total is 10.13
  // s, just past the ten second regrowth.
  scene.run(0.5);  // grown back after rebirthtime
  EXPECT_EQ(t->cutnum, 4);
  EXPECT_TRUE(anim->isInState(0, "treeidle"));
  EXPECT_TRUE(t->object().getComponent<ch::CapsuleCollider>()->enabled());
}

TEST_F(Harvest, APoolThatIsNotAMultipleOfThreeWrapsInsteadOfReadingPastItsEnd) {
  tree* t = makeTree(4);
  scene.runFrames(1);
  t->cut();
  EXPECT_EQ(t->woodnum, 3);
  t->cut();  // pickups 3, 0 and 1
  // A hit that runs past the end leaves the index at 0, not at 2 where carrying on from pickup 1
  // would put it.
  EXPECT_EQ(t->woodnum, 0);
  // Pickups 0 and 1 were already out from the first hit, so the second adds only pickup 3 to the
  // active ones.
  EXPECT_EQ(activeCount(t->woods), 4);
}

TEST_F(Harvest, AWorkerHitReleasesNothingAndExtraHitsScheduleNoSecondRegrowth) {
  tree* t = makeTree(3);
  scene.runFrames(1);
  for (int i = 0; i < 4; ++i) t->cutwc();
  EXPECT_EQ(activeCount(t->woods), 0);
  EXPECT_EQ(t->cutnum, 0);
  t->cut();  // a hero hit on a felled tree still throws pickups
  // The count is not held at zero, so a maintainer should test for a felled tree with zero or
  // less.
  EXPECT_EQ(t->cutnum, -1);
  EXPECT_EQ(activeCount(t->woods), 3);
  scene.run(10.2);
  // Regrowth sets the count to 4 rather than adding to it, so the extra hit that took it to -1
  // leaves no trace.
  EXPECT_EQ(t->cutnum, 4);
  // Brings the count down to 3, so that a leftover regrowth would be seen putting it back to 4
  // during the wait.
  t->cutwc();
  scene.run(10.2);
  EXPECT_EQ(t->cutnum, 3);  // no second regrowth was pending
}

// Broken, a rock is rubble the hero can walk onto (as a felled tree is) until it grows back.
TEST_F(Harvest, RocksGrowBackAfterFortyFiveSecondsOrTenForAMiner) {
  struct Case {
    bool miner;
    double regrowth;
  } cases[] = {{false, 45.0}, {true, 10.0}};
  for (const auto& c : cases) {
    ch::SceneObject* o = scene.createObject("Rock");
    auto* r = o->addComponent<Rock>();
    o->addComponent<ch::Animator>()->setController("rock");
    // Two colliders of the same type on one object, told apart only by isTrigger. Breaking the
    // rock must switch off the solid one and leave the trigger enabled.
    auto* solid = o->addComponent<ch::SphereCollider>();
    auto* reach = o->addComponent<ch::SphereCollider>();
    reach->isTrigger = true;
    r->rocks = pool<rocks>(o, 3);
    r->player = heroObj;
    scene.runFrames(1);
    // Three of the four blows, taking the count from 4 to 1, so the next one breaks the rock.
    for (int i = 0; i < 3; ++i) c.miner ? r->cutwc() : r->cut();
    EXPECT_TRUE(solid->enabled()) << "standing until the last blow";
    c.miner ? r->cutwc() : r->cut();
    EXPECT_TRUE(o->getComponent<ch::Animator>()->isInState(0, "rockhit4"));
    EXPECT_FALSE(solid->enabled()) << "broken, rubble to walk onto";
    EXPECT_TRUE(reach->enabled());
    // Brackets the regrowth within 0.2 s on either side: 44.8 and 45.2 s for the hero, 9.8 and
    // 10.2 s for a miner.
    scene.run(c.regrowth - 0.2);
    EXPECT_EQ(r->cutnum, 0) << (c.miner ? "miner" : "hero");
    scene.run(0.4);
    EXPECT_EQ(r->cutnum, 4) << (c.miner ? "miner" : "hero");
    EXPECT_TRUE(solid->enabled()) << "grown back, solid again";
  }
}

TEST_F(Harvest, APickupFollowsAMovingTarget) {
  tree* t = makeTree(3);
  scene.runFrames(1);
  t->cut();
  // Just past the 2 s wait, so the pickups have begun to fly but have not yet covered the distance
  // when the hero starts moving.
  scene.run(2.1);
  for (int i = 0; i < 60; ++i) {
    heroObj->setPosition(heroObj->position() + ch::Vec3(0.05f, 0.f, 0.f));  // 3 units/s
    scene.runFrames(1);
  }
  scene.run(2.0);
  // The starting 10 plus all three pickups, which gain on the hero at 10 units per second against
  // his 3.
  EXPECT_EQ(run.store().getInt("wood", -1), 13);
}

}  // namespace
