#pragma once
// A finger tapping the middle of a HUD element: down, and up two frames later.  Plays 4
// frames, so the button's calls have run when it returns.
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/input/script_input_source.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

inline void tapElement(ch::Scene& scene, const std::string& path) {
  ch::SceneObject* o = scene.findPath(path);
  auto* rt = o ? o->getComponent<ch::RectTransform>() : nullptr;
  if (!rt) throw std::runtime_error("no interface element at " + path);
  const ch::ScreenRect r = rt->screenRect();
  const float x = r.x + r.width / 2, y = r.y + r.height / 2;
  const long f = static_cast<long>(scene.frameCount()) + 1;
  const std::string s = "[{\"frame\": " + std::to_string(f) + ", \"down\": [" + std::to_string(x) + ", " + std::to_string(y) +
                        "]}, {\"frame\": " + std::to_string(f + 2) + ", \"up\": true}]";
  scene.system<ch::Input>().setSource(std::make_shared<ch::ScriptInputSource>(s, "tap " + path));
  scene.runFrames(4);
}

// The points where a pointer script goes down, in order (for checking that a script written
// as pixels still taps the buttons it means after the HUD moves).
inline std::vector<ch::Vec2> scriptDownPoints(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file);
  std::vector<ch::Vec2> points;
  for (const auto& e : nlohmann::json::parse(in))
    if (e.contains("down")) points.emplace_back(e["down"][0].get<float>(), e["down"][1].get<float>());
  return points;
}

// The taps of a pointer script (down and up in the same frame, where it went down): the
// presses on HUD buttons, told apart from drags on the joystick.
inline std::vector<ch::Vec2> scriptTaps(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file);
  const auto events = nlohmann::json::parse(in);
  std::vector<ch::Vec2> taps;
  for (size_t i = 0; i + 1 < events.size(); ++i) {
    const auto& d = events[i];
    const auto& u = events[i + 1];
    if (d.contains("down") && u.contains("up") && d.contains("frame") && u.value("frame", -1L) == d["frame"].get<long>())
      taps.emplace_back(d["down"][0].get<float>(), d["down"][1].get<float>());
  }
  return taps;
}

// Whether a press at `pixel` lands on the button of the element at `path`, as laid out now
// (inactive elements are laid out where they would show).
inline bool landsOn(ch::Scene& scene, const ch::Vec2& pixel, const std::string& path) {
  ch::SceneObject* o = scene.findPath(path);
  auto* rt = o ? o->getComponent<ch::RectTransform>() : nullptr;
  if (!rt) throw std::runtime_error("no interface element at " + path);
  return rt->screenRect().contains(pixel);
}

// Whether a press at `pixel` lands on any button under `root`, shown or not, as laid out now.
inline bool landsOnAButton(ch::Scene& scene, const ch::Vec2& pixel, const std::string& root) {
  ch::SceneObject* r = scene.findPath(root);
  if (!r) throw std::runtime_error("no object at " + root);
  std::vector<ch::SceneObject*> todo{r};
  while (!todo.empty()) {
    ch::SceneObject* o = todo.back();
    todo.pop_back();
    if (o->getComponent<ch::Button>() && landsOn(scene, pixel, o->path())) return true;
    for (ch::SceneObject* c : o->children()) todo.push_back(c);
  }
  return false;
}
