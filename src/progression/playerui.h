#pragma once
// The hero HUD.  Declared here with what the hero reaches (the health shown, the mount and
// dismount buttons, the first spell button); experience, level-up and spells come with the
// HUD itself.
#include "platform/core/component.h"
#include "progress/levelloader.h"

namespace ch {
class SceneObject;
}

class playerUI : public ch::Component {
  CH_COMPONENT(playerUI)
 public:
  LevelLoader levelLoader;
  float hpnow = 1.f;                    // the hero's health bar value, 0..1
  ch::SceneObject* horsebtn = nullptr;  // mount button
  ch::SceneObject* footbtn = nullptr;   // dismount button
  ch::SceneObject* cast1 = nullptr;     // first spell button

  // The hero's health changed: shows hpnow.
  void dmghp();
};
