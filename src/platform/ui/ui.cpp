/*
 * Forwards each call to the given scene's UiSystem and keeps no state, so results and exceptions,
 * such as clickByName()'s std::invalid_argument, reach the caller unchanged.
 */
#include "platform/ui/ui.h"

#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace ch {

bool Ui::isPointerOverElement(Scene& scene, const Vec2& pixel) { return scene.system<UiSystem>().isPointerOverElement(pixel); }
bool Ui::clickAt(Scene& scene, const Vec2& pixel) { return scene.system<UiSystem>().clickAt(pixel); }
bool Ui::clickByName(Scene& scene, const std::string& path) { return scene.system<UiSystem>().clickByName(path); }
std::vector<DrawItem> Ui::drawList(Scene& scene) { return scene.system<UiSystem>().drawList(); }

}  // namespace ch
