#pragma once
// A scene-wiring helper for buttons: `apply` shows and hides objects and enables and disables
// components, so a button can toggle itself and its partners, or a dismissed picture can give
// the joystick back.  Scene files:
//   {"type": "ObjectSwitch", "fields": {"show": ["../Dismount"], "hide": ["."],
//     "enable": [{"object": "../Joystick", "component": "joystickmovement"}]}}
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace ch {

class ObjectSwitch : public Component {
  CH_COMPONENT(ObjectSwitch)
 public:
  struct ComponentRef {
    std::string objectPath;
    std::string componentType;
    uint64_t componentId = 0;  // resolved at load; a target that is gone is skipped
  };
  std::vector<SceneObject*> show;
  std::vector<SceneObject*> hide;
  std::vector<ComponentRef> enable;
  std::vector<ComponentRef> disable;

  // Hides first, then shows, then disables, then enables: an object both hidden and shown ends shown.
  void apply();
};

}  // namespace ch
