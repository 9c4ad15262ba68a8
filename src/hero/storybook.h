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

// The story cards, by their place in every `stories` list of the scene.  Each moment shows its
// own card whatever was told before it: the horse can be won before the tutorial ends.
enum Card : int { welcome = 0, forest = 1, crown = 2, horse = 3, mage = 4 };

// Shows the card `card` of `stories` and counts it in the saved "storyboard", which stays the
// number of story cards told so far.  A list without that card shows nothing and counts nothing.
void tell(LevelLoader& record, const std::vector<ch::SceneObject*>& stories, Card card);

// Hides the joystick, stops the hero's walk and disables the joystick on the main camera's rig.
void stopJoystick(ch::Scene& scene);

}  // namespace storybook
