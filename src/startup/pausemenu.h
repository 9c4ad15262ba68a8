#pragma once
// The pause menu and the player's settings.  Esc or the HUD's pause button opens it and game
// time stops; Resume (or Esc again) goes back.  Settings: music and effects volume, mute, and
// the frame-time readout; kept in the preference store under "settings." keys of their own
// (a new game keeps them) and applied on start.  New game asks first; Quit saves and leaves,
// as closing the window does.
#include <string>

#include "platform/core/component.h"

namespace ch {
class SceneObject;
class Slider;
class TextLabel;
}  // namespace ch

class pausemenu : public ch::Component {
  CH_COMPONENT(pausemenu)
 public:
  static constexpr const char* musicKey = "settings.music";
  static constexpr const char* effectsKey = "settings.effects";
  static constexpr const char* muteKey = "settings.mute";
  static constexpr const char* frameTimeKey = "settings.frametime";
  static constexpr float defaultMusic = 0.7f;
  static constexpr float defaultEffects = 1.f;
  static constexpr float volumeStep = 0.1f;

  ch::SceneObject* panel = nullptr;     // the dimmed screen behind the cards, shown while paused
  ch::SceneObject* menu = nullptr;      // Resume, Settings, New game, Quit
  ch::SceneObject* settings = nullptr;  // the settings card
  ch::SceneObject* confirm = nullptr;   // "Start a new game?"
  ch::Slider* musicbar = nullptr;
  ch::Slider* effectsbar = nullptr;
  ch::TextLabel* mutetext = nullptr;
  ch::TextLabel* frametimetext = nullptr;

  void start() override;
  void frameStep() override;
  void onDeactivation() override;
  // Esc must reach it while game time stands still.
  bool runsWhilePaused() const override { return true; }

  // Buttons.
  void openpause();
  void resume();
  void opensettings();
  void closesettings();
  void musicup();
  void musicdown();
  void effectsup();
  void effectsdown();
  void togglemute();
  void toggleframetime();
  void newgame();
  void confirmnew();
  void cancelnew();
  void quit();

  bool paused() const { return paused_; }

 private:
  void setPaused(bool on);
  void showCard(ch::SceneObject* card);
  // Applies the saved settings to the sound and the readout, and shows them on the card.
  void applySettings();
  void changeVolume(const char* key, float fallback, float by);
  ch::SceneObject* frameTimeReadout() const;

  bool paused_ = false;
};
