#pragma once
// What the runner draws with: a window with the scene and its interface, or nothing at all
// for headless runs.  The runner calls, per frame: pumpEvents, (scene step), draw, swap.
#include <string>
#include <vector>

#include "platform/app/app_lifecycle.h"

namespace ch {

class Input;
class Overlay;
class Scene;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Opens the drawing surface; throws std::runtime_error saying why when it cannot
  // (no display, no OpenGL 3.3).  `visible` false draws offscreen (screenshots).
  virtual void create(int width, int height, const std::string& title, bool visible) = 0;
  // Window events: pointer and touches into `input`, resizes, quit requests.
  virtual void pumpEvents(Input& input) = 0;
  // Draws the scene from its main camera and the interface over it; also sets the scene's
  // screen size to the drawing size.
  virtual void draw(Scene& scene) = 0;
  virtual void swap() = 0;
  // Writes the last drawn frame as a PNG; throws std::runtime_error naming the file on failure.
  virtual void screenshot(const std::string& file) = 0;
  // Esc or the window's close button.
  virtual bool quitRequested() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Pixels per inch of the display the drawing shows on; 0 when it does not say.
  virtual float dpi() const { return 0.f; }
  // Windows drawn over the game (the developer windows), or nullptr; the caller keeps it alive.
  virtual void setOverlay(Overlay* overlay) { (void)overlay; }
  // What the system said about the app since the last call (background, foreground, low
  // memory), in order.
  virtual std::vector<AppEvent> takeAppEvents() { return {}; }
  // Drops what the next frame can make again (uploaded meshes, buffers), for low memory.
  virtual void releaseCaches() {}
};

}  // namespace ch
