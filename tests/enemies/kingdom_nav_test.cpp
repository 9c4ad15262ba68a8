// The kingdom's navigation mesh: it covers the land from the spawners and the landing to the
// hero's start, and leaves the sea out.
#include <gtest/gtest.h>

#include "building/kingdom_run.h"
#include "platform/nav/navigation.h"

namespace {

TEST(KingdomNavigation, SpawnersLandingAndHeroAreJoinedAndTheSeaIsNot) {
  KingdomRun run("kingdom-nav");
  run.start();
  auto& nav = run.scene().system<ch::Navigation>();
  ASSERT_TRUE(nav.hasMesh());
  const ch::Vec3 hero = run.hero().position();
  for (const char* from : {"Kingdom/Spawners/Spawner 0", "Kingdom/Spawners/Spawner 7", "Kingdom/Landing"}) {
    ch::Navigation::Path p = nav.findPath(run.at(from).position(), hero);
    EXPECT_EQ(p.status, ch::Navigation::Path::Status::Complete) << from;
  }
  EXPECT_FALSE(nav.samplePosition(ch::Vec3(32.f, 0.f, -32.f), 2.f).has_value()) << "the sea is not walked";
}

}  // namespace
