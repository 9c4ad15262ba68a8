/*
 * Looks up the fields, methods and sequences a component type describes, runs the value checks its
 * fields carry, and keeps the tables that find a type by name or by C++ class. The three look-ups
 * scan short lists in registration order and give null for an unknown name. A registry indexes
 * each type twice, and add() keeps both maps in step.
 */
#include "platform/core/component_registry.h"

#include <stdexcept>

#include "platform/core/scene_object.h"

namespace ch {

const FieldInfo* ComponentType::field(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}
const MethodInfo* ComponentType::method(const std::string& n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}
const SequenceInfo* ComponentType::sequence(const std::string& n) const {
  for (auto& s : sequences)
    if (s.name == n) return &s;
  return nullptr;
}

namespace {
// Any runtime_error from a check, FieldError included, leaves here as std::invalid_argument. That
// is a logic_error, so a handler for FieldError or runtime_error further up does not catch it.
void checkField(const Component& c, const FieldInfo& f) {
  if (!f.check) return;
  try {
    f.check(c);
  } catch (const std::runtime_error& e) {
    const std::string& t = c.type().name;
    throw std::invalid_argument(t + " on '" + c.object().path() + "': " + t + "." + f.name + ": " + e.what());
  }
}
}  // namespace

void checkFieldValues(const Component& c) {
  for (const auto& f : c.type().fields) checkField(c, f);
}

// An unknown field name is a logic_error: the caller's mistake, not a bad value.
void checkFieldValue(const Component& c, const std::string& field) {
  const FieldInfo* f = c.type().field(field);
  if (!f) throw std::logic_error(c.type().name + " has no field '" + field + "'");
  checkField(c, *f);
}

ComponentRegistry::ComponentRegistry()
    : tags_{"Untagged", "MainCamera", "Player", "Respawn", "Finish", "EditorOnly", "GameController"} {}

// Only the address of `type` is kept, so the description must outlive the registry; the
// function-local statics behind staticType() do. Both clashes are tested before either map is
// written, so a refused type leaves the registry as it was.
ComponentRegistry& ComponentRegistry::add(const ComponentType& type) {
  if (byType_.count(type.cppType))
    throw std::logic_error("component type '" + type.name + "' is in the registry twice; list it once");
  if (byName_.count(type.name))
    throw std::logic_error("component type '" + type.name +
                           "' registered twice: two different component classes use that name; rename one");
  byName_[type.name] = &type;
  byType_[type.cppType] = &type;
  return *this;
}

const ComponentType* ComponentRegistry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : byName_) out.push_back(n);
  return out;
}

// Declaring a known tag again changes nothing, since the tags are a set.
ComponentRegistry& ComponentRegistry::declareTag(const std::string& tag) {
  if (tag.empty()) throw std::invalid_argument("a tag cannot be empty");
  tags_.insert(tag);
  return *this;
}

}  // namespace ch
