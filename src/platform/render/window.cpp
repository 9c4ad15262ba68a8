#include "platform/render/window.h"

#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <link.h>
#include "platform/render/gl_api.h"

#include <cstring>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
// Allocations that system libraries keep for the life of the process (D-Bus's connection
// cache, the GL driver's compiler) are not ours to free; leak reports skip them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:_dri.so\nleak:libLLVM\nleak:libGLX_mesa.so\n";
}
#endif

namespace ch {

namespace {
// Mesa unloads its driver with the last context and loads it (and its compiler) again for
// the next window; keep it loaded instead.  That also keeps its code mapped for leak reports.
void pinGlDriver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
}  // namespace

Window::~Window() { close(); }

void Window::open(int width, int height, const std::string& title, bool visible, GlApi api) {
  if (window_) throw std::runtime_error("window: already open");
  if (width <= 0 || height <= 0)
    throw std::runtime_error("window: size " + std::to_string(width) + " x " + std::to_string(height) + " is not positive");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("window: no display to open a window on (") + SDL_GetError() + ")");
  ownsVideo_ = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, api == GlApi::Es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, api == GlApi::Es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  flags |= visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    std::string why = SDL_GetError();
    close();
    throw std::runtime_error("window: cannot create a " + std::to_string(width) + " x " + std::to_string(height) + " window (" +
                             why + ")");
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string why = SDL_GetError();
    close();
    throw std::runtime_error(std::string("window: no ") + glApiName(api) + " context (" + why + ")");
  }
  // A driver may hand out a context of another API than asked; the shaders would not build.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  version_ = version ? version : "";
  if ((api == GlApi::Es) != (version_.rfind("OpenGL ES", 0) == 0)) {
    close();
    throw std::runtime_error(std::string("window: asked for ") + glApiName(api) + ", the driver gave " + version_);
  }
  api_ = api;
  pinGlDriver();
  visible_ = visible;
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  if (!visible_ || width_ <= 0 || height_ <= 0) {
    width_ = width;
    height_ = height;
  }
  setVsync(true);
  quit_ = false;
}

void Window::close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last window out also shuts SDL's own helpers (its D-Bus connection) down.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  ownsVideo_ = false;
}

void Window::pumpEvents(const std::function<void(const SDL_Event&)>& sink) {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (auto app = appEventFromSdl(e)) appEvents_.push_back(*app);
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.data1 > 0 && e.window.data2 > 0) {
          width_ = e.window.data1;
          height_ = e.window.data2;
        }
        break;
      default:
        if (sink) sink(e);
        break;
    }
  }
}

float Window::dpi() const {
  if (!window_) return 0.f;
  const int display = SDL_GetWindowDisplayIndex(window_);
  float diagonal = 0.f, horizontal = 0.f, vertical = 0.f;
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) != 0) return 0.f;
  // Some drivers make the figure up from a wrong physical size: only what a screen can have.
  const float d = horizontal > 0.f ? horizontal : diagonal;
  return d >= 50.f && d <= 1000.f ? d : 0.f;
}

bool Window::setVsync(bool on) { return window_ && SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void Window::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace ch
