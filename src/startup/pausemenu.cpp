/*
 * Runs the pause menu as a set of cards and keeps the player's settings. Button methods either
 * switch the visible card or write one setting to the preference store and then call
 * applySettings, which reads all settings back and hands them to the sound service, the readout
 * and the card's widgets, so the store is the one source of the values. Game time is held and
 * released through setPaused alone, which remembers the state in paused_.
 */
#include "startup/pausemenu.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/audio/sound_service.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/time_control.h"
#include "platform/input/input.h"
#include "platform/prefs/new_record.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "startup/mobileutilescript.h"

CH_REGISTER_COMPONENT(pausemenu) {
  t.field("panel", &pausemenu::panel);
  t.field("menu", &pausemenu::menu);
  t.field("settings", &pausemenu::settings);
  t.field("confirm", &pausemenu::confirm);
  t.field("musicbar", &pausemenu::musicbar);
  t.field("effectsbar", &pausemenu::effectsbar);
  t.field("mutetext", &pausemenu::mutetext);
  t.field("frametimetext", &pausemenu::frametimetext);
  t.method("openpause", &pausemenu::openpause);
  t.method("resume", &pausemenu::resume);
  t.method("opensettings", &pausemenu::opensettings);
  t.method("closesettings", &pausemenu::closesettings);
  t.method("musicup", &pausemenu::musicup);
  t.method("musicdown", &pausemenu::musicdown);
  t.method("effectsup", &pausemenu::effectsup);
  t.method("effectsdown", &pausemenu::effectsdown);
  t.method("togglemute", &pausemenu::togglemute);
  t.method("toggleframetime", &pausemenu::toggleframetime);
  t.method("newgame", &pausemenu::newgame);
  t.method("confirmnew", &pausemenu::confirmnew);
  t.method("cancelnew", &pausemenu::cancelnew);
  t.method("quit", &pausemenu::quit);
}

namespace {
ch::PreferenceStore& storeOf(const ch::Component& c) { return c.scene().runtime().service<ch::PreferenceStore>(); }

// A saved volume, read back within 0..1 (a hand-edited save may hold anything).
float volume(const ch::PreferenceStore& store, const char* key, float fallback) {
  float v = store.getFloat(key, fallback);
  // Clamping cannot bring a NaN into range, so a value that is not finite takes the fallback; 1.7
  // becomes 1 and -0.2 becomes 0.
  return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : fallback;
}
}  // namespace

void pausemenu::start() {
  applySettings();
  if (panel) panel->setActive(false);
}

// Walks the whole scene and keeps the first object that carries the readout component, or returns
// null when there is none.
ch::SceneObject* pausemenu::frameTimeReadout() const {
  ch::SceneObject* found = nullptr;
  scene().forEachObject([&](ch::SceneObject& o) {
    if (!found && o.getComponent<MobileUtileScript>()) found = &o;
  });
  return found;
}

void pausemenu::applySettings() {
  const ch::PreferenceStore& store = storeOf(*this);
  const float music = volume(store, musicKey, defaultMusic);
  const float effects = volume(store, effectsKey, defaultEffects);
  const bool muted = store.getInt(muteKey, 0) != 0;
  // Shown when nothing is saved. toggleframetime reads the key with the same default of 1; were
  // they to differ, the first press would save the state already on screen.
  const bool frameTime = store.getInt(frameTimeKey, 1) != 0;
  auto& sound = scene().system<ch::AudioSystem>().service();
  sound.setMusicVolume(music);
  sound.setEffectsVolume(effects);
  sound.setMuted(muted);
  if (ch::SceneObject* readout = frameTimeReadout()) readout->setActive(frameTime);
  if (musicbar) musicbar->setValue(music);
  if (effectsbar) effectsbar->setValue(effects);
  if (mutetext) mutetext->text = muted ? "Sound: off" : "Sound: on";
  if (frametimetext) frametimetext->text = frameTime ? "Frame time: shown" : "Frame time: hidden";
}

void pausemenu::frameStep() {
  if (!scene().system<ch::Input>().keyPressed("Escape")) return;
  // Esc steps back one card at a time, and from the menu back into the game.
  if (!paused_) openpause();
  else if (settings && settings->activeSelf()) closesettings();
  else if (confirm && confirm->activeSelf()) cancelnew();
  else resume();
}

void pausemenu::setPaused(bool on) {
  // A repeated call does nothing, so each pause is matched by one resume, even when onDeactivation
  // follows resume().
  if (on == paused_) return;
  paused_ = on;
  ch::TimeControl& time = scene().runtime().timeControl();
  if (on) time.pause(ch::TimeControl::kMenu);
  else time.resume(ch::TimeControl::kMenu);
}

void pausemenu::onDeactivation() {
  // A menu that goes (a new scene, the HUD switched off) lets go of game time.
  setPaused(false);
}

// Hides the other cards in the same pass, which is what lets frameStep tell from the active flags
// where Esc should step back to. Cards that are not set are skipped.
void pausemenu::showCard(ch::SceneObject* card) {
  for (ch::SceneObject* c : {menu, settings, confirm})
    if (c) c->setActive(c == card);
}

void pausemenu::openpause() {
  setPaused(true);
  if (panel) panel->setActive(true);
  // resume hides only the panel and leaves the cards' own flags as they were, so opening has to
  // choose the first card again.
  showCard(menu);
}

void pausemenu::resume() {
  if (panel) panel->setActive(false);
  setPaused(false);
}

void pausemenu::opensettings() {
  applySettings();
  showCard(settings);
}

void pausemenu::closesettings() { showCard(menu); }

// Only the sign of by counts; the size of the step comes from volumeStep. A saved 0.74 rounds to 7
// steps, so up gives 0.8 and down gives 0.6. At full volume, 11 steps would make 1.1, which is
// clamped to 1.
void pausemenu::changeVolume(const char* key, float fallback, float by) {
  ch::PreferenceStore& store = storeOf(*this);
  // Whole steps, so ten presses go from silence to full and back exactly.
  const float steps = std::round(volume(store, key, fallback) / volumeStep) + (by > 0 ? 1.f : -1.f);
  store.setFloat(key, std::clamp(steps * volumeStep, 0.f, 1.f));
  applySettings();
}

void pausemenu::musicup() { changeVolume(musicKey, defaultMusic, volumeStep); }
void pausemenu::musicdown() { changeVolume(musicKey, defaultMusic, -volumeStep); }
void pausemenu::effectsup() { changeVolume(effectsKey, defaultEffects, volumeStep); }
void pausemenu::effectsdown() { changeVolume(effectsKey, defaultEffects, -volumeStep); }

void pausemenu::togglemute() {
  ch::PreferenceStore& store = storeOf(*this);
  store.setInt(muteKey, store.getInt(muteKey, 0) != 0 ? 0 : 1);
  applySettings();
}

void pausemenu::toggleframetime() {
  ch::PreferenceStore& store = storeOf(*this);
  store.setInt(frameTimeKey, store.getInt(frameTimeKey, 1) != 0 ? 0 : 1);
  applySettings();
}

void pausemenu::newgame() { showCard(confirm); }

void pausemenu::cancelnew() { showCard(menu); }

void pausemenu::confirmnew() {
  if (!ch::startNewRecordKeepingSettings(storeOf(*this))) {
    // The old save stays as it was; the store has said why.
    ch::logLine(scene().runtime(), "pausemenu: a new game could not be started; the kingdom is kept");
    showCard(menu);
    return;
  }
  // Releases game time before the load is asked for, so onDeactivation later finds paused_ false
  // and does nothing more. A negative buildIndex is raised to 0 for the load.
  resume();
  // The scene starts again from the empty record: a new kingdom.
  scene().requestSceneLoad(std::max(0, scene().buildIndex));
}

void pausemenu::quit() { scene().runtime().requestQuit(); }
