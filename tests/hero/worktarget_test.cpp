// The hero's work cue in the kingdom: the trunk within a step is marked before the hero chops,
// the one being chopped is marked as worked, and nothing is marked away from trees and rocks.
#include <gtest/gtest.h>

#include "building/kingdom_run.h"
#include "hero/worktarget.h"

namespace {

TEST(WorkTarget, MarksTheTrunkUnderTheCanopyThenTheTreeBeingChopped) {
  KingdomRun k("work-cue");
  k.start();
  auto& cue = k.component<worktarget>("Hero");
  ch::SceneObject& oak = k.at("Forest/Tree 8");
  ASSERT_NE(cue.ring, nullptr);
  k.idle(10);
  EXPECT_EQ(cue.marked(), nullptr) << "nothing near the start";
  EXPECT_FALSE(cue.ring->activeSelf());

  // Under the canopy, short of the trunk: nothing is chopped yet, but the trunk is marked.
  k.hero().setPosition(oak.position() + ch::Vec3(1.6f, 0.f, 0.f));
  k.idle(10);
  EXPECT_EQ(cue.marked(), &oak);
  EXPECT_FALSE(cue.markedWorked());
  EXPECT_TRUE(cue.ring->activeSelf());
  EXPECT_NEAR(cue.ring->position().x, oak.position().x, 1e-4f);
  EXPECT_NEAR(cue.ring->position().z, oak.position().z, 1e-4f);

  // One step in: the hero chops it, and the ring says so.
  k.walkTo(oak.position().x, oak.position().z, 0.1f, 40);
  k.idle(5);
  EXPECT_EQ(cue.marked(), &oak);
  EXPECT_TRUE(cue.markedWorked());

  k.hero().setPosition(ch::Vec3(0.f));
  k.idle(10);
  EXPECT_EQ(cue.marked(), nullptr);
  EXPECT_FALSE(cue.ring->activeSelf());
}

}  // namespace
