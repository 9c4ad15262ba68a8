// The hero's work cue in the kingdom: a trunk or rock within a swing's reach is marked and
// worked at once, without pushing into it; one a step further is neither; away from trees and
// rocks nothing is marked.
#include <gtest/gtest.h>

#include "building/kingdom_run.h"
#include "economy/rock.h"
#include "economy/tree.h"
#include "hero/player.h"
#include "hero/worktarget.h"

namespace {

// The hero put down beside the trunk or rock, no finger on the screen.
struct Case {
  const char* path;
  float beside;  // from the middle: within a swing, short of touching
  float short_;  // from the middle: a step short of a swing
};

class WorkTargetCase : public ::testing::TestWithParam<Case> {};

TEST_P(WorkTargetCase, WhatTheRingMarksIsWorkedWithoutPushingIntoIt) {
  const Case c = GetParam();
  KingdomRun k(std::string("work-cue-") + c.path);
  k.store().setInt("tut", 20);
  k.start();
  auto& cue = k.component<worktarget>("Hero");
  auto& hero = k.component<Player>("Hero");
  ch::SceneObject& work = k.at(c.path);
  ASSERT_NE(cue.ring, nullptr);
  k.idle(10);
  EXPECT_EQ(cue.marked(), nullptr) << "nothing near the start";
  EXPECT_FALSE(cue.ring->activeSelf());

  // A step short: no ring, no work.
  k.hero().setPosition(work.position() + ch::Vec3(c.short_, 0.f, 0.f));
  k.idle(10);
  EXPECT_EQ(cue.marked(), nullptr);
  EXPECT_FALSE(cue.ring->activeSelf());
  EXPECT_EQ(hero.tempTree, nullptr);
  EXPECT_EQ(hero.tempRock, nullptr);

  // Beside it, not touching: the ring shows and the hero works it.
  k.hero().setPosition(work.position() + ch::Vec3(c.beside, 0.f, 0.f));
  k.idle(10);
  EXPECT_EQ(cue.marked(), &work);
  EXPECT_TRUE(cue.markedWorked());
  EXPECT_TRUE(cue.ring->activeSelf());
  EXPECT_NEAR(cue.ring->position().x, work.position().x, 1e-4f);
  EXPECT_NEAR(cue.ring->position().z, work.position().z, 1e-4f);
  const int before = work.getComponent<tree>() ? work.getComponent<tree>()->cutnum : work.getComponent<Rock>()->cutnum;
  k.idle(120);
  const int after = work.getComponent<tree>() ? work.getComponent<tree>()->cutnum : work.getComponent<Rock>()->cutnum;
  EXPECT_LT(after, before) << "the blows land";

  k.hero().setPosition(ch::Vec3(0.f));
  k.idle(10);
  EXPECT_EQ(cue.marked(), nullptr);
  EXPECT_FALSE(cue.ring->activeSelf());
}

// A trunk's capsule has a radius of 0.45, a rock's sphere 0.8, the hero's 0.45; a swing reaches 0.2 more.
INSTANTIATE_TEST_SUITE_P(Kinds, WorkTargetCase,
                         ::testing::Values(Case{"Forest/Tree 8", 1.0f, 1.5f}, Case{"Quarry/Rock 1", 1.35f, 1.8f}),
                         [](const auto& info) { return info.index == 0 ? std::string("Tree") : std::string("Rock"); });

}  // namespace
