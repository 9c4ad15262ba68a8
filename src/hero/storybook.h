#pragma once
// The two things every story moment does, shared by the hero's own stories (the horse gift,
// the mage's place) and the tutorial: show the next story picture, and take the joystick away
// until the picture's close control gives it back.
#include <vector>

namespace ch {
class Scene;
class SceneObject;
}  // namespace ch
class LevelLoader;

namespace storybook {

// Shows `stories` at the saved "storyboard" index and counts it.  A count past the pictures
// there are shows nothing and keeps the count, so a later, longer list still tells them all.
void tell(LevelLoader& record, const std::vector<ch::SceneObject*>& stories);

// Hides the joystick, stops the hero's walk and disables the joystick on the main camera's rig.
void stopJoystick(ch::Scene& scene);

}  // namespace storybook
