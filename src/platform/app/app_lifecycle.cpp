/*
 * Translates SDL events into app events and acts on them by holding or releasing game time, saving
 * progress and dropping render caches. The frame loop's events pass through appEventFromSdl and
 * then handle. Several events can report the same move to the background, so pausing and saving
 * may repeat, while background_ lets only the first return resume time.
 */
#include "platform/app/app_lifecycle.h"

#include <SDL2/SDL.h>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/time_control.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/renderer.h"

namespace ch {

const char* appEventName(AppEvent e) {
  switch (e) {
    case AppEvent::WillEnterBackground:
      return "will enter background";
    case AppEvent::DidEnterBackground:
      return "did enter background";
    case AppEvent::WillEnterForeground:
      return "will enter foreground";
    case AppEvent::DidEnterForeground:
      return "did enter foreground";
    case AppEvent::FocusLost:
      return "focus lost";
    case AppEvent::FocusGained:
      return "focus gained";
    case AppEvent::LowMemory:
      return "low memory";
  }
  return "?";
}

// Gives nullopt for events that have no bearing on the app's life. The window member of the union
// is read only once the type says it is the one in use.
std::optional<AppEvent> appEventFromSdl(const SDL_Event& e) {
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND:
      return AppEvent::WillEnterBackground;
    case SDL_APP_DIDENTERBACKGROUND:
      return AppEvent::DidEnterBackground;
    case SDL_APP_WILLENTERFOREGROUND:
      return AppEvent::WillEnterForeground;
    case SDL_APP_DIDENTERFOREGROUND:
      return AppEvent::DidEnterForeground;
    case SDL_APP_LOWMEMORY:
      return AppEvent::LowMemory;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          return AppEvent::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return AppEvent::FocusGained;
        // A minimised desktop window is the desktop's background.
        case SDL_WINDOWEVENT_MINIMIZED:
          return AppEvent::DidEnterBackground;
        case SDL_WINDOWEVENT_RESTORED:
          return AppEvent::DidEnterForeground;
        default:
          return std::nullopt;
      }
    default:
      return std::nullopt;
  }
}

void AppLifecycle::handle(AppEvent e, Renderer* renderer) {
  switch (e) {
    case AppEvent::WillEnterBackground:
    case AppEvent::DidEnterBackground:
    case AppEvent::FocusLost:
      toBackground();
      break;
    case AppEvent::WillEnterForeground:
      // The app is not drawn yet; game time waits for DidEnterForeground.
      break;
    case AppEvent::DidEnterForeground:
    case AppEvent::FocusGained:
      toForeground();
      break;
    case AppEvent::LowMemory:
      if (renderer) renderer->releaseCaches();
      break;
  }
}

void AppLifecycle::toBackground() {
  runtime_.timeControl().pause(TimeControl::kBackground);
  // Every background event writes (there may be changes since the first one); a store with
  // nothing new writes nothing.
  background_ = true;
  // A false result from flush is not enough to count as a failure: it counts only if changes
  // remain unsaved or the store is not persistent. The flush must run first, as hasUnsavedChanges
  // is asked about what it left behind.
  if (!store_.flush() && (store_.hasUnsavedChanges() || !store_.persistent())) {
    ++failedSaves_;
    // A later successful save does not clear this text or the count.
    lastSaveError_ = store_.lastWriteError();
    logLine(runtime_, "going to the background: the progress could not be saved to " + store_.filePath() + ": " + lastSaveError_);
  }
}

void AppLifecycle::toForeground() {
  // Ignores a return with no departure before it, such as gaining focus at startup. After
  // minimising, whichever of restore and focus comes first resumes time and the other does
  // nothing.
  if (!background_) return;
  background_ = false;
  runtime_.timeControl().resume(TimeControl::kBackground);
}

}  // namespace ch
