#pragma once
// The SDL window with its OpenGL 3.3 core or OpenGL ES 3.0 context.  Turns window events into a quit request
// (Esc, the close button) and a drawing size; passes pointer and touch events to a sink.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/app_lifecycle.h"
#include "platform/render/gl_program.h"

union SDL_Event;
struct SDL_Window;

namespace ch {

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Throws std::runtime_error saying why (no display, no context of that API).
  void open(int width, int height, const std::string& title, bool visible, GlApi api = GlApi::Desktop);
  void close();
  bool isOpen() const { return window_ != nullptr; }
  GlApi api() const { return api_; }
  // The context's GL_VERSION ("4.5 (Core Profile) Mesa ...", "OpenGL ES 3.2 Mesa ...").
  const std::string& version() const { return version_; }

  // Handles the pending events; the ones that are not the window's go to `sink`.
  void pumpEvents(const std::function<void(const SDL_Event&)>& sink);
  bool quitRequested() const { return quit_; }
  // The app's lifecycle events (background, foreground, focus, low memory) seen since the last
  // call, in order.
  std::vector<AppEvent> takeAppEvents() { return std::exchange(appEvents_, {}); }
  void requestQuit() { quit_ = true; }

  int width() const { return width_; }  // drawable pixels
  int height() const { return height_; }
  bool visible() const { return visible_; }
  // For the input backend of the developer windows.
  SDL_Window* handle() const { return window_; }
  void* glContext() const { return context_; }
  // Waits for the display's refresh on swap where the driver offers it.
  bool setVsync(bool on);
  // Pixels per inch of the display the window is on, asked of the system each call; 0 when
  // it does not say or says something no screen has.
  float dpi() const;
  void swap();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  bool visible_ = false;
  bool quit_ = false;
  bool ownsVideo_ = false;
  GlApi api_ = GlApi::Desktop;
  std::string version_;
  std::vector<AppEvent> appEvents_;
};

}  // namespace ch
