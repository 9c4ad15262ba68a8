// A new game's first minute as the bot plays it: the hero follows the arrow to the meeting
// point and the welcome story stops the joystick, so a drag while it is up goes nowhere; once
// the card is closed the joystick answers again and the hero walks on to the next step.
#include <gtest/gtest.h>

#include <string>

#include "bot/bot_view.h"
#include "bot/player_bot.h"
#include "support/scenario.h"

namespace {

TEST(TutorialStart, TheWelcomeStoryHoldsTheHeroUntilItIsClosed) {
  ch::test::Scenario run{ch::test::Scenario::Options{1, "tutorial-start", false}};
  run.start("scenes/meadow.json");
  auto saved = [&](const char* key) { return run.store().getInt(key); };
  std::string why;
  ASSERT_TRUE(run.playUntil([&] { return saved("storyboard") >= 1; }, 60.0, &why)) << why;
  EXPECT_EQ(saved("tut"), 1) << "the meeting point is reached";
  bot::BotView view(run.scene());
  EXPECT_FALSE(view.joystickOn()) << "the welcome card holds the joystick";

  // A finger dragging south for two seconds while the card is up moves nothing.
  const ch::Vec3 met = view.heroPosition();
  const long f = static_cast<long>(run.scene().frameCount()) + 1;
  run.pointer("[{\"frame\": " + std::to_string(f) + ", \"down\": [640, 420]}, {\"frame\": " + std::to_string(f + 1) +
              ", \"drag\": [640, 520]}, {\"frame\": " + std::to_string(f + 120) + ", \"up\": true}]");
  run.frames(125);
  EXPECT_LT(bot::groundDistance(view.heroPosition(), met), 0.05f);
  EXPECT_EQ(saved("chest"), 0);

  // The bot closes the card as a player does, and walks on where the arrow points next.
  ASSERT_TRUE(run.playUntil([&] { return saved("tut") >= 2; }, 60.0, &why)) << why;
  EXPECT_TRUE(view.joystickOn());
  EXPECT_GT(bot::groundDistance(view.heroPosition(), met), 1.f) << "the hero walked on";
}

}  // namespace
