// A soldier's target lock on a small battlefield: two enemy soldiers come within reach in the
// same physics step; the soldier takes the first one reported, any enemy leaving frees it,
// and the next step locks it again onto one still near.  Its combat marker hides 10 s after
// the lock even while the fight goes on.
#include <gtest/gtest.h>

#include <string>

#include "combat/arena.h"
#include "combat/guard.h"

namespace {

Guard* infantryman(Arena& a, const ch::Vec3& at) {
  ch::SceneObject* o = a.scene.createObject("Infantry");
  o->setTag(combattags::Guard);
  o->setLayer(combatlayers::playerSide);
  o->setPosition(at);
  o->addComponent<ch::Animator>()->setController("soldier");
  o->addComponent<ch::NavAgent>()->speed = 3.f;
  auto* cap = o->addComponent<ch::CapsuleCollider>();
  cap->radius = 0.35f;
  cap->height = 1.8f;
  cap->center = ch::Vec3(0.f, 0.9f, 0.f);
  auto* sight = o->addComponent<ch::SphereCollider>();
  sight->isTrigger = true;
  sight->radius = 2.5f;
  Guard* g = o->addComponent<Guard>();
  g->infantry = true;
  g->hp = 1000.f;  // it stands through the whole test
  g->hpslider = a.bar(*o, "Bar");
  g->offscreen = a.scene.createObject("Marker", o);
  g->offscreen->setActive(false);
  return g;
}

TEST(GuardLock, TheFirstReportedWinsAndAnyLeavingFrees) {
  Arena a;
  a.heroObj->setPosition(ch::Vec3(0.f, 0.f, -20.f));
  Guard* g = infantryman(a, ch::Vec3(0.f, 0.f, 0.f));
  Arena::SoldierSpec spec;
  spec.guard = true;  // they stand where they are put
  spec.hp = 1000.f;
  spec.sight = 1.f;
  spec.at = ch::Vec3(12.f, 0.f, 0.f);
  Enemy* first = a.soldier("First", spec);
  spec.at = ch::Vec3(-12.f, 0.f, 0.f);
  Enemy* second = a.soldier("Second", spec);
  a.runSeconds(0.2f);
  ASSERT_FALSE(g->closecombat);

  // Both step into reach at once.
  first->object().setPosition(ch::Vec3(1.5f, 0.f, 0.f));
  second->object().setPosition(ch::Vec3(-1.5f, 0.f, 0.f));
  ASSERT_TRUE(a.runUntil([&] { return g->closecombat; }, 1.f));
  const double locked = a.scene.time();
  EXPECT_EQ(g->tempEnemy, &first->object()) << "the first reported wins; there is no choosing by distance";
  EXPECT_FALSE(g->post);
  EXPECT_TRUE(g->offscreen->activeSelf());
  a.runSeconds(0.5f);
  EXPECT_EQ(g->tempEnemy, &first->object()) << "later reports are ignored while the lock holds";

  // The other one walks off: that frees the soldier too; the next step takes the one still near.
  second->object().setPosition(ch::Vec3(-12.f, 0.f, 0.f));
  bool freed = false;
  ASSERT_TRUE(a.runUntil(
      [&] {
        freed = freed || !g->closecombat;
        return freed && g->closecombat;
      },
      1.f));
  EXPECT_EQ(g->tempEnemy, &first->object());

  // The marker goes 10 s after the lock, though the fight goes on.
  ASSERT_TRUE(a.runUntil([&] { return a.scene.time() >= locked + 9.9; }, 11.f));
  EXPECT_TRUE(g->offscreen->activeSelf());
  ASSERT_TRUE(a.runUntil([&] { return a.scene.time() >= locked + 10.05; }, 1.f));
  EXPECT_TRUE(g->closecombat);
  EXPECT_FALSE(g->offscreen->activeSelf());
}

}  // namespace
