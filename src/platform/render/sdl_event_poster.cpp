/*
 * Builds SDL events by hand and pushes them onto SDL's queue, where a later poll such as
 * Window::pumpEvents picks them up. Each method starts from a zeroed event, fills in what it needs
 * and returns the result of one shared push helper. Unknown phase, key or app event names throw
 * std::invalid_argument before anything is queued. No state is kept between calls.
 */
#include "platform/render/sdl_event_poster.h"

#include <SDL2/SDL.h>

#include <stdexcept>
#include <utility>

namespace ch {

namespace {
// SDL_PushEvent gives 1 when queued, 0 when an event filter drops it and a negative number on
// error; the last two both become false.
bool post(SDL_Event& e) { return SDL_PushEvent(&e) == 1; }
}  // namespace

bool SdlEventPoster::mouseButton(bool down, int x, int y, bool fromTouch) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
  e.button.x = x;
  e.button.y = y;
  return post(e);
}

bool SdlEventPoster::mouseMove(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return post(e);
}

bool SdlEventPoster::finger(const std::string& phase, int64_t fingerId, float x, float y) {
  SDL_Event e{};
  if (phase == "down") e.type = SDL_FINGERDOWN;
  else if (phase == "move") e.type = SDL_FINGERMOTION;
  else if (phase == "up") e.type = SDL_FINGERUP;
  else throw std::invalid_argument("finger phase '" + phase + "': expected down, move or up");
  e.tfinger.fingerId = fingerId;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return post(e);
}

bool SdlEventPoster::keyDown(const std::string& keyName) {
  SDL_Keycode k = SDL_GetKeyFromName(keyName.c_str());
  if (k == SDLK_UNKNOWN) throw std::invalid_argument("no key named '" + keyName + "'");
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  // Only the keycode is set; the scancode and modifiers stay zero.
  e.key.keysym.sym = k;
  return post(e);
}

bool SdlEventPoster::windowResized(int width, int height) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  // Window::pumpEvents takes its size from this event, ignoring it unless both numbers are above
  // zero.
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = width;
  e.window.data2 = height;
  return post(e);
}

bool SdlEventPoster::appEvent(const std::string& name) {
  static const std::pair<const char*, Uint32> kinds[] = {{"will-enter-background", SDL_APP_WILLENTERBACKGROUND},
                                                         {"did-enter-background", SDL_APP_DIDENTERBACKGROUND},
                                                         {"will-enter-foreground", SDL_APP_WILLENTERFOREGROUND},
                                                         {"did-enter-foreground", SDL_APP_DIDENTERFOREGROUND},
                                                         {"low-memory", SDL_APP_LOWMEMORY}};
  SDL_Event e{};
  // Names in the table have an SDL event type of their own. "focus-lost" matches no row, so it
  // falls through to become a window event with a subtype.
  for (auto& [n, type] : kinds)
    if (name == n) {
      e.type = type;
      return post(e);
    }
  if (name != "focus-lost" && name != "focus-gained") throw std::invalid_argument("no app event named '" + name + "'");
  e.type = SDL_WINDOWEVENT;
  e.window.event = name == "focus-lost" ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
  return post(e);
}

bool SdlEventPoster::quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return post(e);
}

}  // namespace ch
