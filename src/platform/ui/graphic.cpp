#include "platform/ui/graphic.h"

#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace ch {

// Drawing and hits need the interface system even in a scene built in code.
void Graphic::onActivation() { scene().system<UiSystem>(); }

}  // namespace ch
