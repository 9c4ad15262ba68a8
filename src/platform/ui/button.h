#pragma once
// A button: clicking it calls the methods wired to it, in order.  Scene files wire calls as
//   "onClick": [{"object": "Canvas/HUD", "component": "playerUI", "method": "cast1play"}]
// resolved when the scene loads; an unknown object, component or method stops the load.
// The button is hit through a Graphic (usually an Image) on the same object or a child.
// A button that is not interactable draws dimmed by disabledColor.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace ch {

class Button : public Component {
  CH_COMPONENT(Button)
 public:
  struct Call {
    std::string objectPath;
    std::string componentType;
    std::string method;
    uint64_t componentId = 0;  // the resolved target; a target that is gone is skipped
  };

  bool interactable = true;
  // While not interactable the button and everything drawn inside it is tinted by this
  // colour (channel by channel), so a player sees at once that it cannot be pressed.
  Color disabledColor{0.55f, 0.55f, 0.55f, 0.8f};
  std::vector<Call> onClick;

  // Wires a call from code; throws std::invalid_argument when `target` has no such method.
  void addListener(Component& target, const std::string& method);
  // Runs the wired calls when the button is active, enabled and interactable; true if it did.
  bool click();
  bool clickable() const { return isActiveAndEnabled() && interactable; }

  void onActivation() override;
};

}  // namespace ch
