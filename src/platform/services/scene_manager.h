#pragma once
// Scene switching by build index: the runner replaces the running scene after the frame.
namespace ch {

class Scene;

class SceneManager {
 public:
  // Throws std::out_of_range for a negative index.
  static void loadScene(Scene& current, int buildIndex);
};

}  // namespace ch
