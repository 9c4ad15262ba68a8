// The hero's story moments in the kingdom: the horse gift and the mage's place each show the
// next story card, whose Continue gives the joystick back.
#include <gtest/gtest.h>

#include "building/kingdom_run.h"
#include "hero/joystickmovement.h"
#include "hero/player.h"

namespace {

struct Moment {
  const char* name;
  int storyboard;
  const char* card;
  void (Player::*tell)();
};
class StoryMoment : public ::testing::TestWithParam<Moment> {};

TEST_P(StoryMoment, ShowsItsCardAndContinueGivesTheJoystickBack) {
  KingdomRun run("story-moment");
  run.store().setInt("tut", 20);  // after the tutorial's three
  run.store().setInt("storyboard", GetParam().storyboard);
  run.start();
  const std::string card = std::string("Main Camera/HUD/Stories/Story ") + GetParam().card;
  auto& joystick = run.component<joystickmovement>("Joystick Canvas/Base");
  (run.component<Player>("Hero").*GetParam().tell)();
  run.frame();
  EXPECT_TRUE(run.at(card).activeSelf());
  EXPECT_EQ(run.store().getInt("storyboard"), GetParam().storyboard + 1);
  EXPECT_FALSE(joystick.enabled());
  run.tap(card + "/Card/Close");
  EXPECT_FALSE(run.at(card).activeSelf());
  EXPECT_TRUE(joystick.enabled());
}

// The horse can be won before the tutorial has told its forest and crown stories: the horse's
// own card shows, and the tutorial's cards still come when their moments do.
TEST(StoryOrder, TheHorseWonEarlyShowsItsOwnCardAndTheTutorialKeepsItsOwn) {
  KingdomRun k("story-horse-early");
  k.store().setInt("tut", 1);  // the welcome told, the forest not yet
  k.store().setInt("storyboard", 1);
  k.start();
  const std::string cards = "Main Camera/HUD/Stories/Story ";
  k.component<Player>("Hero").gethorse();
  k.frame();
  EXPECT_TRUE(k.at(cards + "Horse").activeSelf());
  EXPECT_FALSE(k.at(cards + "Forest").activeSelf()) << "the forest's card waits for the forest";
  EXPECT_EQ(k.store().getInt("storyboard"), 2) << "two cards told";
  k.tap(cards + "Horse/Card/Close");
  k.component<Player>("Hero").magestory();
  k.frame();
  EXPECT_TRUE(k.at(cards + "Mage").activeSelf());
  EXPECT_FALSE(k.at(cards + "Crown").activeSelf());
  EXPECT_EQ(k.store().getInt("storyboard"), 3);
}

INSTANTIATE_TEST_SUITE_P(Kingdom, StoryMoment,
                         ::testing::Values(Moment{"Horse", 3, "Horse", &Player::gethorse},
                                           Moment{"Mage", 4, "Mage", &Player::magestory}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
