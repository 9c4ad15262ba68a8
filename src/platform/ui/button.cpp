/*
 * Reads a button's click calls from scene data and runs them when it is clicked. Loading takes two
 * steps: the JSON is checked and stored as text at once, then deferred work finds each target and
 * records its component id. Calls added from code get their id straight away. A click finds its
 * targets by that id alone, not by path.
 */
#include "platform/ui/button.h"
#include "platform/audio/audio_system.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace ch {

namespace {
void readCalls(Button& b, const nlohmann::json& j, FieldContext& ctx) {
  if (!j.is_array()) throw FieldError("expected a list of {\"object\", \"component\", \"method\"}, got " + describeJson(j));
  // Replaces earlier calls and sizes the list up front, because the deferred steps below find
  // their entry by index.
  b.onClick.clear();
  b.onClick.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    std::string item = "call " + std::to_string(i) + ": ";
    if (!e.is_object()) throw FieldError(item + "expected {\"object\", \"component\", \"method\"}, got " + describeJson(e));
    for (const char* key : {"object", "component", "method"})
      if (!e.contains(key) || !e[key].is_string()) throw FieldError(item + "'" + key + "' must be given as a text");
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "object" && it.key() != "component" && it.key() != "method")
        throw FieldError(item + "unknown key '" + it.key() + "'");
    Button::Call& call = b.onClick[i];
    call.objectPath = e["object"].get<std::string>();
    call.componentType = e["component"].get<std::string>();
    call.method = e["method"].get<std::string>();
    // Targets may come later in the file: resolved once every object exists.
    Button* bp = &b;
    // Holds the button and an index rather than a reference to the entry, which would dangle if
    // the list reallocated. `item` is copied because it ends with this loop pass, so a late error
    // can still say "call 1: " for the second entry.
    ctx.defer([bp, i, item, &self = ctx.self(), &scene = ctx.scene()] {
      Button::Call& c = bp->onClick[i];
      Component* target = nullptr;
      try {
        target = FieldContext::resolveComponent(scene, self, c.objectPath, c.componentType);
      } catch (const FieldError& err) {
        throw FieldError(item + err.what());
      }
      SceneObject* o = &target->object();
      if (!target->hasMethod(c.method))
        throw FieldError(item + "component '" + c.componentType + "' on '" + o->path() + "' has no method '" + c.method + "'");
      c.componentId = target->id();
    });
  }
}
}  // namespace

CH_REGISTER_COMPONENT(Button) {
  t.field("interactable", &Button::interactable);
  t.field("disabledColor", &Button::disabledColor);
  t.custom("onClick", "list of calls", readCalls);
}

// A wrong method name fails here rather than at the click. Adding the same pair twice makes it run
// twice per click.
void Button::addListener(Component& target, const std::string& method) {
  if (!target.hasMethod(method))
    throw std::invalid_argument("button '" + object().path() + "': component '" + target.typeName() + "' on '" +
                                target.object().path() + "' has no method '" + method + "'");
  onClick.push_back({target.object().path(), target.typeName(), method, target.id()});
}

// True means the click was accepted, even if the list is empty or every target is gone.
bool Button::click() {
  if (!clickable()) return false;
  playSound(scene(), "tap");
  // Copied: a called method may rewire this button.
  std::vector<Call> calls = onClick;
  // Listeners added during these calls wait for the next click. Each id is looked up just before
  // its call, since an earlier call may have removed that target.
  for (const Call& c : calls) {
    Component* target = scene().componentById(c.componentId);
    if (!target) {
      logLine(scene().runtime(),
              "button '" + object().path() + "': the target of " + c.componentType + "." + c.method + " is gone");
      continue;
    }
    target->callMethod(c.method);
  }
  return true;
}

void Button::onActivation() { scene().system<UiSystem>(); }

}  // namespace ch
