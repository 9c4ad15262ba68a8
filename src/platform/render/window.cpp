/*
 * Holds an SDL window, its OpenGL context and a reference on SDL's video subsystem from open() to
 * close(). open() acquires video, then window, then context; close() releases them in reverse and
 * skips what is not held, so it serves failed opens, repeated calls and the destructor alike.
 * While open, pumpEvents() turns queued events into the quit flag and the stored size, and swap()
 * presents what was drawn.
 */
#include "platform/render/window.h"

#include <SDL2/SDL.h>

#include <stdexcept>

namespace ch {

Window::~Window() { close(); }

void Window::open(int width, int height, const std::string& title, bool visible) {
  if (window_) throw std::runtime_error("window: already open");
  if (width <= 0 || height <= 0)
    throw std::runtime_error("window: size " + std::to_string(width) + " x " + std::to_string(height) + " is not positive");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("window: no display to open a window on (") + SDL_GetError() + ")");
  ownsVideo_ = true;
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  flags |= visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    // Saved before close(), whose SDL calls may overwrite the error text.
    std::string why = SDL_GetError();
    close();
    throw std::runtime_error("window: cannot create a " + std::to_string(width) + " x " + std::to_string(height) + " window (" + why + ")");
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string why = SDL_GetError();
    close();
    throw std::runtime_error("window: no OpenGL 3.3 core context (" + why + ")");
  }
  visible_ = visible;
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  // A hidden window, or one whose drawable is reported empty, keeps the requested size: a hidden
  // 800 x 600 window reports 800 x 600 whatever SDL says.
  if (!visible_ || width_ <= 0 || height_ <= 0) {
    width_ = width;
    height_ = height;
  }
  // Needs the context that SDL_GL_CreateContext has just made current. The result is ignored, so a
  // driver that refuses vsync does not stop the window from opening.
  setVsync(true);
  quit_ = false;
}

void Window::close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ownsVideo_ = false;
}

// Runs until the queue is empty. Key presses and window events end here even when they change
// nothing, so the sink never sees them; an empty sink drops the rest.
void Window::pumpEvents(const std::function<void(const SDL_Event&)>& sink) {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && visible_) SDL_GL_GetDrawableSize(window_, &width_, &height_);
        break;
      default:
        if (sink) sink(e);
        break;
    }
  }
}

bool Window::setVsync(bool on) { return window_ && SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void Window::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace ch
