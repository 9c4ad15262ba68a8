#include "platform/input/sdl_input_translator.h"

#include <SDL2/SDL.h>

namespace ch {

std::optional<int> SdlInputTranslator::finger(int64_t sdlId, bool press, bool release) {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].down && slots_[i].sdlId == sdlId) {
      if (release) slots_[i].down = false;
      return static_cast<int>(i);
    }
  if (!press) return std::nullopt;
  for (size_t i = 0; i < slots_.size(); ++i)
    if (!slots_[i].down) {
      slots_[i] = {true, sdlId};
      return static_cast<int>(i);
    }
  return std::nullopt;
}

std::optional<InputEvent> SdlInputTranslator::translate(const SDL_Event& e, int width, int height) {
  InputEvent out;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
      out.touch = false;
      out.position = Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      return out;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      out.kind = InputEvent::Kind::PointerMove;
      out.touch = false;
      out.position = Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return out;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      out.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                 : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                          : InputEvent::Kind::PointerMove;
      out.touch = true;
      if (auto f = finger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN, e.type == SDL_FINGERUP)) out.finger = *f;
      else return std::nullopt;
      out.position = Vec2(e.tfinger.x * static_cast<float>(width), e.tfinger.y * static_cast<float>(height));
      return out;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return std::nullopt;
      out.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      out.key = SDL_GetKeyName(e.key.keysym.sym);
      if (out.key.empty()) return std::nullopt;
      return out;
    default:
      return std::nullopt;
  }
}

}  // namespace ch
