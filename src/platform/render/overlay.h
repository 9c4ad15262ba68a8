#pragma once
// Windows drawn over the game in the interface's Dear ImGui frame (the developer windows).
// The renderer calls drawOverlay() every frame after the HUD; while active() it gives the
// overlay the window's mouse and keyboard, and keeps from the game what the overlay's
// windows are using.
#include <string>

namespace ch {

class Scene;

class Overlay {
 public:
  virtual ~Overlay() = default;
  // Inside the Dear ImGui frame, over the HUD, for a drawing of `width` x `height` pixels.
  virtual void drawOverlay(Scene& scene, int width, int height) = 0;
  // Whether its windows are open (and take input).
  virtual bool active() const = 0;
  // A key went down in the window ("F1", "Space": SDL's key names), before the game sees it.
  virtual void keyPressed(const std::string& key) = 0;
};

}  // namespace ch
