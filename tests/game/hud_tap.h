#pragma once
// A finger tapping the middle of a HUD element: down, and up two frames later.  Plays 4
// frames, so the button's calls have run when it returns.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/input/script_input_source.h"
#include "platform/ui/rect_transform.h"

inline void tapElement(ch::Scene& scene, const std::string& path) {
  ch::SceneObject* o = scene.findPath(path);
  auto* rt = o ? o->getComponent<ch::RectTransform>() : nullptr;
  if (!rt) throw std::runtime_error("no interface element at " + path);
  const ch::ScreenRect r = rt->screenRect();
  const float x = r.x + r.width / 2, y = r.y + r.height / 2;
  const long f = static_cast<long>(scene.frameCount()) + 1;
  const std::string s = "[{\"frame\": " + std::to_string(f) + ", \"down\": [" + std::to_string(x) + ", " +
                        std::to_string(y) + "]}, {\"frame\": " + std::to_string(f + 2) + ", \"up\": true}]";
  scene.system<ch::Input>().setSource(std::make_shared<ch::ScriptInputSource>(s, "tap " + path));
  scene.runFrames(4);
}
