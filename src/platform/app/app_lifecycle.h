#pragma once
// The app's life on a phone, and a desktop window's: what the system says about the app
// (going to the background, coming back, low memory) and what the game does about it.
//
// A phone may end a backgrounded app without another word, so going to the background (or,
// on a desktop, the window losing the keyboard focus or being minimised) holds game time and
// writes the saved progress at once; coming back lets game time run again.  Low memory drops
// what can be rebuilt (the renderer's uploaded meshes and buffers, made again on the next
// frame that needs them).
#include <optional>
#include <string>

union SDL_Event;

namespace ch {

class PreferenceStore;
class Renderer;
class Runtime;

enum class AppEvent {
  WillEnterBackground,
  DidEnterBackground,
  WillEnterForeground,
  DidEnterForeground,
  FocusLost,
  FocusGained,
  LowMemory
};

const char* appEventName(AppEvent e);
// The app event an SDL event is (the SDL_APP_* events; focus and minimising of the window).
std::optional<AppEvent> appEventFromSdl(const SDL_Event& e);

class AppLifecycle {
 public:
  // `store` is the run's saved progress; game time is `runtime`'s.
  AppLifecycle(Runtime& runtime, PreferenceStore& store) : runtime_(runtime), store_(store) {}

  // Answers one event; `renderer` (may be null) drops its caches on low memory.
  void handle(AppEvent e, Renderer* renderer);
  // Between going to the background and coming back.
  bool inBackground() const { return background_; }
  // Writes of the saved progress the events asked for that failed; the last one's reason.
  int failedSaves() const { return failedSaves_; }
  const std::string& lastSaveError() const { return lastSaveError_; }

 private:
  void toBackground();
  void toForeground();

  Runtime& runtime_;
  PreferenceStore& store_;
  bool background_ = false;
  int failedSaves_ = 0;
  std::string lastSaveError_;
};

}  // namespace ch
