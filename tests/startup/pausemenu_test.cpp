// The pause menu, played through the HUD: it stops game time, keeps its settings across a
// restart (and a new game), and asks before it starts over.
#include <gtest/gtest.h>

#include <string>

#include "building/kingdom_run.h"
#include "platform/audio/sound_service.h"
#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "startup/pausemenu.h"

#include <filesystem>

namespace {

const std::string kPause = "Main Camera/HUD/Pause";

ch::SoundService& sound(KingdomRun& k) { return k.runtime().service<ch::SoundService>(); }
// True only while the card and every object above it are active, so a closed panel makes its cards
// read as not shown, whatever their own flags say.
bool shown(KingdomRun& k, const std::string& card) { return k.at(kPause + "/Panel/" + card).activeInHierarchy(); }

// The script names absolute frames, so the press is set from the next frame on: called at frame
// 100 it puts the key down at 101 and up at 102, and the three idle frames carry the run past
// both. It is used with the menu open too, so it relies on frames being counted while game time
// stands still.
void pressKey(KingdomRun& k, const std::string& key) {
  const uint64_t f = k.scene().frameCount() + 1;
  k.pointer("[{\"frame\": " + std::to_string(f) + ", \"keyDown\": \"" + key + "\"}, {\"frame\": " + std::to_string(f + 1) +
            ", \"keyUp\": \"" + key + "\"}]");
  k.idle(3);
}

TEST(PauseMenu, ThePauseButtonStopsGameTimeAndResumeStartsIt) {
  KingdomRun k("pause-time");
  k.start();
  k.idle(30);
  EXPECT_FALSE(shown(k, "Menu"));
  k.tap(kPause + "/Button");
  ASSERT_TRUE(shown(k, "Menu"));
  const double stopped = k.scene().time();
  const ch::Vec3 hero = k.hero().position();
  // A finger on the joystick moves nothing while paused.
  ASSERT_FALSE(k.walkTo(hero.x + 4.f, hero.z, 0.3f, 120));
  // Exact equality is meant: a paused clock adds nothing, so even one small step during the
  // attempted walk is a failure.
  EXPECT_EQ(k.scene().time(), stopped) << "game time stands still";
  EXPECT_LT(ch::distance(k.hero().position(), hero), 1e-4f);

  k.tap(kPause + "/Panel/Menu/Resume");
  EXPECT_FALSE(shown(k, "Menu"));
  k.idle(30);
  // Thirty frames at 60 a second are 0.5 s; the margin of 0.1 s is six frames, room for those that
  // pass around the tap on Resume.
  EXPECT_NEAR(k.scene().time() - stopped, 30.0 / 60.0, 0.1) << "and runs again";
  EXPECT_TRUE(k.walkTo(hero.x + 2.f, hero.z, 0.5f, 300));
}

TEST(PauseMenu, APadTakesNoPaymentWhilePaused) {
  KingdomRun k("pause-pad");
  // Purse and price are equal and large, so that a few frames on the pad leave enough still to be
  // paid for the second half of the test.
  k.housePrice(600);
  k.store().setInt("coin", 600);
  k.start();
  ASSERT_TRUE(k.walkTo(5.f, 0.f, 0.3f, 900, 60.f));
  k.idle(10);
  ASSERT_LT(k.store().getInt("coin", 0), 600) << "the hero pays on the pad";
  k.tap(kPause + "/Button");
  // Read after the tap, as coins may still leave the purse until the pause takes hold.
  const int held = k.store().getInt("coin", 0);
  k.idle(60);
  EXPECT_EQ(k.store().getInt("coin", 0), held) << "not a coin while the game is paused";
  k.tap(kPause + "/Panel/Menu/Resume");
  k.idle(10);
  EXPECT_LT(k.store().getInt("coin", 0), held) << "and the payment goes on after";
}

TEST(PauseMenu, EscapeOpensItAndStepsBackOutOfIt) {
  KingdomRun k("pause-escape");
  k.start();
  pressKey(k, "Escape");
  ASSERT_TRUE(shown(k, "Menu"));
  k.tap(kPause + "/Panel/Menu/Settings");
  EXPECT_TRUE(shown(k, "Settings"));
  pressKey(k, "Escape");
  EXPECT_TRUE(shown(k, "Menu")) << "Esc leaves the settings for the menu";
  const double t = k.scene().time();
  pressKey(k, "Escape");
  EXPECT_FALSE(shown(k, "Menu"));
  k.idle(10);
  EXPECT_GT(k.scene().time(), t) << "and the game goes on";
}

TEST(PauseMenu, SettingsSurviveARestart) {
  KingdomRun k("pause-settings");
  k.start();
  k.tap(kPause + "/Button");
  k.tap(kPause + "/Panel/Menu/Settings");
  // Each tap lowers a volume by 0.1: three take the music to its default less 0.3, which the bar
  // shows below as 0.4, and one takes the effects from 1 to 0.9. Repeated float steps need not
  // land exactly, hence the 1e-5 margin.
  for (int i = 0; i < 3; ++i) k.tap(kPause + "/Panel/Settings/Music/Down");
  k.tap(kPause + "/Panel/Settings/Effects/Down");
  k.tap(kPause + "/Panel/Settings/Frame Time");
  EXPECT_NEAR(sound(k).musicVolume(), pausemenu::defaultMusic - 0.3f, 1e-5f);
  EXPECT_NEAR(sound(k).effectsVolume(), 0.9f, 1e-5f);
  EXPECT_FALSE(k.at("Frame Time").activeSelf()) << "the readout goes at once";
  k.tap(kPause + "/Panel/Settings/Mute");
  EXPECT_TRUE(sound(k).muted());

  // What follows is looked up again through k, so it comes from the restarted run and not from an
  // object held since before.
  k.restart();
  EXPECT_NEAR(sound(k).musicVolume(), pausemenu::defaultMusic - 0.3f, 1e-5f);
  EXPECT_NEAR(sound(k).effectsVolume(), 0.9f, 1e-5f);
  EXPECT_TRUE(sound(k).muted());
  EXPECT_FALSE(k.at("Frame Time").activeSelf());
  k.tap(kPause + "/Button");
  k.tap(kPause + "/Panel/Menu/Settings");
  EXPECT_EQ(k.component<ch::TextLabel>(kPause + "/Panel/Settings/Mute/Label").text, "Sound: off");
  EXPECT_NEAR(k.component<ch::Slider>(kPause + "/Panel/Settings/Music/Bar").value(), 0.4f, 1e-5f);
  // The settings are not progress: they have keys of their own.
  EXPECT_TRUE(k.store().hasKey(pausemenu::musicKey));
}

TEST(PauseMenu, NewGameAsksFirstThenStartsOverKeepingTheSettings) {
  KingdomRun k("pause-new");
  k.store().setInt("coin", 500);
  k.start();
  k.tap(kPause + "/Button");
  k.tap(kPause + "/Panel/Menu/Settings");
  k.tap(kPause + "/Panel/Settings/Mute");
  k.tap(kPause + "/Panel/Settings/Back");
  k.tap(kPause + "/Panel/Menu/New Game");
  ASSERT_TRUE(shown(k, "Confirm")) << "it asks first";
  EXPECT_EQ(k.store().getInt("coin", 0), 500) << "and nothing is cleared yet";
  k.tap(kPause + "/Panel/Confirm/Keep Playing");
  EXPECT_TRUE(shown(k, "Menu"));
  EXPECT_EQ(k.store().getInt("coin", 0), 500);
  // -1 stands for no scene load waiting; 0, expected after Start Over, is the index of the first
  // scene.
  EXPECT_EQ(k.scene().pendingSceneLoad(), -1);

  k.tap(kPause + "/Panel/Menu/New Game");
  k.tap(kPause + "/Panel/Confirm/Start Over");
  // Asks for the key itself, since getInt with a default of 0 could not tell a removed key from a
  // stored zero.
  EXPECT_FALSE(k.store().hasKey("coin")) << "the kingdom starts over";
  EXPECT_EQ(k.store().getInt(pausemenu::muteKey, 0), 1) << "the settings stay";
  EXPECT_EQ(k.scene().pendingSceneLoad(), 0) << "the first scene loads again";
  EXPECT_FALSE(shown(k, "Menu"));
  // The old save was kept beside the new one.
  bool keptAside = false;
  // rfind from position 0 can match only at the start of the name, so this is a prefix test;
  // whatever follows the last dash is left open.
  for (const auto& f : std::filesystem::directory_iterator(k.dir()))
    keptAside = keptAside || f.path().filename().string().rfind("progress.json.old-", 0) == 0;
  EXPECT_TRUE(keptAside);
}

TEST(PauseMenu, QuitSavesAndLeaves) {
  KingdomRun k("pause-quit");
  k.start();
  k.tap(kPause + "/Button");
  k.tap(kPause + "/Panel/Menu/Quit");
  EXPECT_TRUE(k.runtime().quitRequested());
}

}  // namespace

#include <unistd.h>

#include "game/binary_run.h"

namespace {

// The real game: a player opens the menu with the HUD button, turns the sound off, and
// leaves with "Save and quit": the run ends there and the setting is on disk.
TEST(PauseMenu, SaveAndQuitEndsTheRunWithTheSettingWritten) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("crownhold-pause-quit-" + std::to_string(::getpid()))).string();
  // A process id can come round again, and a folder left from an earlier run could already hold
  // the mute setting this test expects the game to write.
  std::filesystem::remove_all(dir);
  BinaryRun r = runGameWithin(60, "--headless --quiet --frames 600 --save-dir " + dir + " --input " +
                                      std::string(CROWNHOLD_TEST_FIXTURES) + "/input/pause_quit.json");
  EXPECT_EQ(r.code, 0) << r.out;
  // The exit code alone would not tell a quit from a run that reached its 600 frames; the frame
  // count does.
  EXPECT_NE(r.out.find(": 102 frames"), std::string::npos) << "it stops in the frame of the tap: " << r.out;
  EXPECT_EQ(showProgress(dir)[pausemenu::muteKey], 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
