/*
 * Reads lists of components to switch from a scene file, and carries the switching out when
 * "apply" is called. Reading has two stages: the paths and type names are checked and stored at
 * once, while the lookup that turns them into component ids is deferred through the field context.
 * Later, apply uses those ids and the object pointers in show and hide.
 */
#include "platform/ui/object_switch.h"

#include <nlohmann/json.hpp>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace ch {

namespace {

void readRefs(std::vector<ObjectSwitch::ComponentRef>& out, const nlohmann::json& j, FieldContext& ctx) {
  if (!j.is_array()) throw FieldError("expected a list of {\"object\", \"component\"}, got " + describeJson(j));
  out.clear();
  // Sized once, before any deferred call is made: each one keeps a pointer to this list and an
  // index into it, so the list must stay in place and not shrink until they have run.
  out.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    std::string item = "item " + std::to_string(i) + ": ";
    if (!e.is_object()) throw FieldError(item + "expected {\"object\", \"component\"}, got " + describeJson(e));
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "object" && it.key() != "component") throw FieldError(item + "unknown key '" + it.key() + "'");
    for (const char* key : {"object", "component"})
      if (!e.contains(key) || !e[key].is_string()) throw FieldError(item + "'" + key + "' must be given as a text");
    out[i].objectPath = e["object"].get<std::string>();
    out[i].componentType = e["component"].get<std::string>();
    auto* list = &out;
    ctx.defer([list, i, item, &self = ctx.self(), &scene = ctx.scene()] {
      ObjectSwitch::ComponentRef& r = (*list)[i];
      try {
        r.componentId = FieldContext::resolveComponent(scene, self, r.objectPath, r.componentType)->id();
      } catch (const FieldError& err) {
        // The item number is added again here because the lookup runs after the loop has ended,
        // where the error alone would not tell which entry failed.
        throw FieldError(item + err.what());
      }
    });
  }
}

}  // namespace

CH_REGISTER_COMPONENT(ObjectSwitch) {
  t.field("show", &ObjectSwitch::show, itemsBetween(0, 1000));
  t.field("hide", &ObjectSwitch::hide, itemsBetween(0, 1000));
  t.custom("enable", "list of components",
           [](ObjectSwitch& s, const nlohmann::json& j, FieldContext& ctx) { readRefs(s.enable, j, ctx); });
  t.custom("disable", "list of components",
           [](ObjectSwitch& s, const nlohmann::json& j, FieldContext& ctx) { readRefs(s.disable, j, ctx); });
  t.method("apply", &ObjectSwitch::apply);
}

void ObjectSwitch::apply() {
  // Copies: a handler woken here may change this component's lists.
  auto hidden = hide;
  auto shown = show;
  auto off = disable;
  auto on = enable;
  // Objects go first, so handlers woken by setActive run before any component in the lists is
  // switched.
  for (SceneObject* o : hidden)
    if (o) o->setActive(false);
  for (SceneObject* o : shown)
    if (o) o->setActive(true);
  auto set = [&](const std::vector<ComponentRef>& refs, bool value) {
    for (const ComponentRef& r : refs) {
      // Looked up by id at the moment of use, so a component that is gone, even through a handler
      // woken earlier in this call, is logged and skipped while the rest are still switched.
      Component* c = scene().componentById(r.componentId);
      if (!c) {
        logLine(scene().runtime(), "switch '" + object().path() + "': " + r.componentType + " on '" + r.objectPath + "' is gone");
        continue;
      }
      c->setEnabled(value);
    }
  };
  set(off, false);
  set(on, true);
}

}  // namespace ch
