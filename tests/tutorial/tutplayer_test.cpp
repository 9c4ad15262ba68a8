// The tutorial in the kingdom: a new game meets the first meeting point, restarts rebuild the
// world of their group of steps, and the end sets the woodcutters to work.
#include <gtest/gtest.h>

#include "building/kingdom_run.h"
#include "enemies/enemy.h"
#include "hero/cameramovement.h"
#include "hero/joystickmovement.h"
#include "tutorial/tutplayer.h"
#include "workers/taxpeasant.h"
#include "workers/woodcutter.h"

namespace {

// The three paths are only looked up while a test runs, and every loop over them prints the path
// on failure, so the report tells which peasant was wrong.
const char* kPeasants[] = {"Kingdom/Village/Peasant 1", "Kingdom/Village/Peasant 2", "Kingdom/Village/Peasant 3"};
// A prefix with its trailing space: adding "Welcome" gives the path of that story. It has to be
// wrapped in std::string first, since two C strings can't be joined with +.
const char* kStories = "Main Camera/HUD/Stories/Story ";

struct Tutorial : ::testing::Test {
  KingdomRun run{"tutorial"};
  int tut() { return run.store().getInt("tut"); }
  bool active(const std::string& path) { return run.at(path).activeSelf(); }
  joystickmovement& joystick() { return run.component<joystickmovement>("Joystick Canvas/Base"); }
  ch::SceneObject& arrow() { return run.at("Hero/Tutorial Arrow"); }
  ch::Vec3 target(int i) { return run.component<tutplayer>("Kingdom/Tutorial").targets[static_cast<size_t>(i)]->position(); }
};

TEST_F(Tutorial, ANewGameMeetsTheFirstMeetingPointAndClosingTheStoryGivesTheJoystickBack) {
  run.start();
  EXPECT_EQ(tut(), 0);
  EXPECT_TRUE(arrow().activeSelf()) << "the meeting point is more than 3 away";
  for (const char* p : kPeasants) EXPECT_FALSE(active(p)) << p;
  run.idle(2);
  // The arrow turns only about the vertical axis, towards the meeting point.
  const ch::Vec3 meet = target(0);
  ch::Vec3 towards = meet - arrow().position();
  towards.y = 0.f;
  towards = ch::normalized(towards);
  ch::Vec3 way = arrow().forward();
  EXPECT_NEAR(way.y, 0.f, 1e-4f);
  EXPECT_NEAR(way.x, towards.x, 0.01f);
  EXPECT_NEAR(way.z, towards.z, 0.01f);

  for (int i = 0; i < 60 && tut() != 1; ++i) run.walkTo(meet.x, meet.z, 0.3f, 10);
  run.idle(2);
  EXPECT_EQ(tut(), 1);
  EXPECT_EQ(run.store().getInt("storyboard"), 1);
  EXPECT_TRUE(active(std::string(kStories) + "Welcome"));
  EXPECT_FALSE(active("Kingdom/Tutorial/Meeting Point"));
  for (const char* p : kPeasants) EXPECT_TRUE(active(p)) << p;
  EXPECT_FALSE(joystick().enabled()) << "the story stops the joystick";

  run.tap(std::string(kStories) + "Welcome/Card/Close");
  EXPECT_FALSE(active(std::string(kStories) + "Welcome"));
  EXPECT_TRUE(joystick().enabled());
  const ch::Vec3 before = run.hero().position();
  run.walkTo(-6.f, 1.f, 0.3f, 120);
  EXPECT_GT(ch::distance(before, run.hero().position()), 1.f) << "the hero walks again";
}

TEST_F(Tutorial, TheArrowRidesWithWhicheverHeroBodyIsInPlay) {
  run.start();
  ch::SceneObject& shown = arrow();
  auto& rig = run.component<cameramovement>("Main Camera");
  ch::SceneObject& horse = run.at("Hero Mounted");
  rig.onhorse();
  run.idle(2);
  EXPECT_EQ(shown.parent(), &horse);
  EXPECT_TRUE(shown.activeInHierarchy()) << "the mounted hero shows the way too";
  // Its point, from which the targets are measured, rides half a unit ahead of the feet.
  const ch::Vec3 ahead = horse.inverseTransformPoint(shown.position());
  EXPECT_NEAR(ahead.x, 0.f, 0.01f);
  EXPECT_NEAR(ahead.z, 0.5f, 0.01f) << "just ahead of the horse's feet";
  // Ridden to the meeting point, the arrow's distance is the horse's: the first step is met.
  for (int i = 0; i < 60 && tut() != 1; ++i) {
    horse.setPosition({target(0).x, horse.position().y, target(0).z - 0.5f});
    run.idle(1);
  }
  EXPECT_EQ(tut(), 1);
  rig.onfoot();
  run.idle(2);
  EXPECT_EQ(shown.parent(), &run.hero());
  EXPECT_TRUE(shown.activeInHierarchy());
}

TEST_F(Tutorial, EmptiedPeasantsIndoorsPassStepsOneToThreeOneAFrame) {
  run.store().setInt("tut", 1);
  run.start();
  for (const char* p : kPeasants) {
    // Done after start(), since a game resumed at step 1 has its peasants out with a hitnum of 3.
    run.component<TaxPeasant>(p).hitnum = 0;
    run.at(p).setActive(false);  // gone indoors with an empty bag, as a peasant does
  }
  // All three peasants are finished already, yet each frame moves the step on by just one: 1 to 2,
  // then 3, then 4.
  run.frame();
  EXPECT_EQ(tut(), 2);
  run.frame();
  EXPECT_EQ(tut(), 3);
  run.frame();
  EXPECT_EQ(tut(), 4);
  EXPECT_TRUE(active("Kingdom/Guard Pad"));
}

// One case: the step found in the store at the start, the step expected once the world is rebuilt,
// and the suffix of the test's name.
struct Restart {
  const char* name;
  int saved;
  int after;
};
// Takes WithParamInterface and not TestWithParam, because Tutorial already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class TutorialRestart : public Tutorial, public ::testing::WithParamInterface<Restart> {};

TEST_P(TutorialRestart, ResumesAtTheStartOfItsGroup) {
  // Has to be stored before start(), which picks the step to resume from.
  run.store().setInt("tut", GetParam().saved);
  run.start();
  EXPECT_EQ(tut(), GetParam().after);
  if (GetParam().after == 1) {
    EXPECT_FALSE(active("Kingdom/Tutorial/Meeting Point"));
    for (const char* p : kPeasants) {
      EXPECT_TRUE(active(p)) << p;
      EXPECT_EQ(run.component<TaxPeasant>(p).hitnum, 3) << p << " comes out with a full bag";
    }
  }
  if (GetParam().after == 10) {
    EXPECT_TRUE(active("Kingdom/Tutorial/Raider 1"));
    EXPECT_TRUE(active("Kingdom/Tutorial/Raider 2"));
    auto& rig = run.component<cameramovement>("Main Camera");
    EXPECT_TRUE(rig.show);
    EXPECT_EQ(rig.showobj, &run.at("Kingdom/Tutorial/Raider 1"));
  }
}

// A step saved in mid-group falls back to the group's first: 2 and 3 both go to 1, 11 goes to 10.
// The cases ending at 6, 12 and 16 check the number alone.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialRestart,
                         ::testing::Values(Restart{"Two", 2, 1}, Restart{"Three", 3, 1}, Restart{"Eleven", 11, 10},
                                           Restart{"Seven", 7, 6}, Restart{"Thirteen", 13, 12}, Restart{"Seventeen", 17, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tutorial, ClearingTheSecondPadBringsTheEnemiesAndTheirCameraShowTwoSecondsLater) {
  run.store().setInt("tut", 9);
  run.start();
  run.at("Kingdom/Workers/Woodcutter Pad").setActive(false);  // paid
  // At 60 frames a second, 110 frames are 1.83 s, just short of the delay; the 15 more make 2.08
  // s, just past it.
  run.idle(110);
  EXPECT_EQ(tut(), 9);
  run.idle(15);
  EXPECT_EQ(tut(), 10);
  EXPECT_TRUE(active("Kingdom/Tutorial/Raider 1"));
  EXPECT_TRUE(active("Kingdom/Tutorial/Raider 2"));
  EXPECT_EQ(run.component<cameramovement>("Main Camera").showobj, &run.at("Kingdom/Tutorial/Raider 1"));
  // Beaten, the two bring the rocks' steps.
  run.component<Enemy>("Kingdom/Tutorial/Raider 1").dead = true;
  run.component<Enemy>("Kingdom/Tutorial/Raider 2").dead = true;
  // A single frame takes the step from 10 to 12, so 11 is not seen in between.
  run.frame();
  EXPECT_EQ(tut(), 12);
}

TEST_F(Tutorial, TheLastMeetingPointEndsItAndTheWoodcuttersStartThreeSecondsLater) {
  run.store().setInt("tut", 19);
  run.store().setInt("storyboard", 2);
  run.start();
  // Hidden by the rebuild, shown again 3 or more from T19.
  const ch::Vec3 last = target(19);
  run.walkTo(last.x - 3.f, last.z - 3.5f, 0.3f, 120);
  run.idle(2);
  EXPECT_TRUE(arrow().activeSelf()) << "3 or more from the last flag";
  // Short pushes, so the run stops within a few frames of the end.
  for (int i = 0; i < 60 && tut() != 20; ++i) run.walkTo(last.x, last.z, 0.3f, 10);
  EXPECT_EQ(tut(), 20);
  EXPECT_EQ(run.store().getInt("woodworker"), 1);
  EXPECT_TRUE(active("Main Camera/HUD/Info"));
  EXPECT_TRUE(active("Main Camera/HUD/Info/Panel"));
  EXPECT_TRUE(active("Kingdom/Tutorial/Banners"));
  EXPECT_TRUE(active(std::string(kStories) + "Crown"));
  EXPECT_FALSE(joystick().enabled());
  auto& driver = run.component<tutplayer>("Kingdom/Tutorial");
  run.idle(70);
  EXPECT_FALSE(arrow().activeSelf()) << "hidden 1 s after the end";
  EXPECT_TRUE(driver.isInvoking("runchopper"));
  run.idle(120);
  EXPECT_FALSE(driver.isInvoking("runchopper")) << "the woodcutters were sent 3 s after the end";
}

TEST_F(Tutorial, AfterTheEndTheWoodcuttersStartOneSecondAfterStartAndTheDriverStaysOff) {
  run.store().setInt("tut", 20);
  run.store().setInt("woodworker", 1);
  run.start();
  EXPECT_FALSE(run.component<tutplayer>("Kingdom/Tutorial").enabled());
  EXPECT_FALSE(arrow().activeSelf());
  EXPECT_TRUE(active("Main Camera/HUD/Info"));
  auto& driver = run.component<tutplayer>("Kingdom/Tutorial");
  // The call is pending although the driver is disabled, so switching the driver off must not
  // cancel it. It is still waiting after 50 frames and gone after 70, either side of one second.
  EXPECT_TRUE(driver.isInvoking("runchopper"));
  run.idle(50);
  EXPECT_TRUE(driver.isInvoking("runchopper"));
  run.idle(20);
  EXPECT_FALSE(driver.isInvoking("runchopper"));
  EXPECT_TRUE(run.component<woodcutter>("Kingdom/Workers/Woodcutter 1").gochop);
  EXPECT_FALSE(arrow().activeSelf());
}

TEST_F(Tutorial, ATouchedUpgradeStoneStaysHiddenAfterARestartWhateverTheStep) {
  run.store().setInt("plup", 1);
  run.start();
  EXPECT_FALSE(active("Upgrade Stone")) << "a new game's step 0";
  // plup is stored once and survives each restart; only the step changes between passes.
  for (int step : {5, 18, 20}) {
    run.store().setInt("tut", step);
    run.restart();
    EXPECT_FALSE(active("Upgrade Stone")) << "step " << step;
  }
  // The same step as the loop's last pass, so the changed plup alone accounts for the stone being
  // shown.
  run.store().setInt("tut", 20);
  run.store().setInt("plup", 0);
  run.restart();
  EXPECT_TRUE(active("Upgrade Stone")) << "untouched, it stays";
}

}  // namespace

namespace {

// A step met by doing what it asks and nothing more: standing on a flag, or breaking the
// marked tree or rock from wherever the hero strikes it, no finger on the screen.
struct AsAsked {
  const char* name;
  int step;
  int target;
  float off;     // from the target's middle
  float facing;  // the way the hero looks, degrees about the vertical (0: +z)
  int next;
};
class TutorialAsAsked : public ::testing::TestWithParam<AsAsked> {};

TEST_P(TutorialAsAsked, IsEnoughToMoveTheStepOn) {
  const AsAsked c = GetParam();
  KingdomRun run(std::string("tutorial-as-asked-") + c.name);
  run.store().setInt("tut", c.step);
  if (c.step == 5) run.store().setInt("guard", 1);  // the guard post's pad is paid
  run.start();
  ASSERT_EQ(run.store().getInt("tut"), c.step);
  auto& driver = run.component<tutplayer>("Kingdom/Tutorial");
  ch::SceneObject& target = *driver.targets[static_cast<size_t>(c.target)];
  // Put down beside it on the side the facing looks away from, so the hero looks at it...
  const ch::Quat look = ch::euler(0.f, c.facing, 0.f);
  const ch::Vec3 at = target.position() - look * ch::Vec3(0.f, 0.f, c.off);
  run.hero().setPositionAndRotation(ch::Vec3(at.x, 0.f, at.z), look);
  ASSERT_TRUE(run.runUntil([&] { return run.store().getInt("tut") == c.next; }, 20 * 60))
      << "still at step " << run.store().getInt("tut");
  const ch::Vec3 now = run.hero().position();
  EXPECT_LT(std::hypot(now.x - at.x, now.z - at.z), 0.3f) << "the hero stayed where it was put down";
}

// Flags: the hero on the mark (its radius is 0.5), looking any way; trees and rocks: at a
// swing's reach from the trunk or rock (0.2 beyond the touch of 0.9 and 1.25), looking at it.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialAsAsked,
                         ::testing::Values(AsAsked{"MeetingPoint", 0, 0, 0.f, 0.f, 1},
                                           AsAsked{"MeetingPointEdgeLookingOut", 0, 0, -0.45f, 200.f, 1},
                                           AsAsked{"ForestSpotLookingBack", 5, 5, -0.4f, 90.f, 6},
                                           AsAsked{"LastFlagLookingAway", 19, 19, -0.45f, 0.f, 20},
                                           AsAsked{"Tree", 6, 6, 1.05f, 45.f, 7}, AsAsked{"Rock", 12, 12, 1.4f, 300.f, 13},
                                           AsAsked{"RockFromTheNorth", 12, 12, 1.4f, 180.f, 13}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
