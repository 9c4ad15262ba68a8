#pragma once
// Component types: how scene files create them by name, which editor fields they may set, and
// which argument-free methods and sequences delayed calls, animation events and interface
// buttons may call.  Also the tags scene files may use.
//
// A component describes its type once, in its source file:
//   CH_REGISTER_COMPONENT(tree) {
//     t.field("rebirthtime", &tree::rebirthtime, ch::atLeast(0.f));
//     t.method("rebirth", &tree::rebirth);
//     t.sequence("grow", &tree::grow);
//   }
// That description belongs to the C++ type (tree::staticType()), so a component added in code
// always knows its fields and methods.  Which names a scene file may use is the business of a
// ComponentRegistry: a plain object that each library's list fills explicitly
// (registerPlatformComponents, registerGameComponents) and that a Runtime carries.  Nothing
// registers itself from a static initialiser, so linking needs no tricks and a clash of names
// is an error a test can see.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"

namespace ch {

class FieldContext;
class SceneObject;

struct FieldInfo {
  std::string name;
  std::string typeName;  // for messages: "int", "float", "vector3", "object", "list of ..."
  // Reads a scene value, checks it against the field's rules and only then stores it, so a
  // refused value never reaches the component.
  std::function<void(Component&, const nlohmann::json&, FieldContext&)> set;
  // Checks the numbers the component holds now (set in code) against the same number rules;
  // throws FieldError.  Empty for fields without number rules.
  std::function<void(const Component&)> check;
  // What the value holds and which rules it carries, so a test can ask that every number and
  // list has a rule.  Custom fields say so themselves.
  bool holdsNumbers = false;
  bool isList = false;
  int numberRules = 0;
  int countRules = 0;
  // The value now, as a scene file would give it; empty for fields that cannot show theirs.
  std::function<void(const Component&, nlohmann::json&)> get{};
  // For reference fields held as plain pointers: empties those (or those items) that lead to
  // an object `gone` says is being removed, so no pointer outlives its target.  Empty for
  // other fields (a handle empties itself).
  std::function<void(Component&, const std::function<bool(const SceneObject*)>& gone)> forget{};
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct SequenceInfo {
  std::string name;
  std::function<Sequence(Component&)> make;
};

struct ComponentType {
  std::string name;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<SequenceInfo> sequences;

  const FieldInfo* field(const std::string& n) const;
  const MethodInfo* method(const std::string& n) const;
  const SequenceInfo* sequence(const std::string& n) const;
};

// Checks every field of `c` against its rules (values set in code, checked as the component
// activates); std::invalid_argument naming the component, its object and the field.
void checkFieldValues(const Component& c);
// The same for one field, by name (a value the engine must see right whenever it uses it).
void checkFieldValue(const Component& c, const std::string& field);

class ComponentRegistry {
 public:
  // Knows the engine's own tags ("Untagged", "MainCamera", "Player", ...) and no types.
  ComponentRegistry();

  // Makes `T` loadable by its name.  std::logic_error when the registry already has a type of
  // that name (two libraries, or a test helper, using one name) or already has `T`.
  template <class T>
  ComponentRegistry& add() {
    return add(T::staticType());
  }
  ComponentRegistry& add(const ComponentType& type);
  const ComponentType* find(const std::string& name) const;
  const ComponentType* find(std::type_index t) const;
  std::vector<std::string> names() const;  // sorted

  // Tags that scene objects may carry (scene files may declare more for themselves).
  ComponentRegistry& declareTag(const std::string& tag);
  bool knowsTag(const std::string& tag) const { return tags_.count(tag) != 0; }
  const std::set<std::string>& tags() const { return tags_; }

 private:
  std::map<std::string, const ComponentType*> byName_;
  std::map<std::type_index, const ComponentType*> byType_;
  std::set<std::string> tags_;
};

}  // namespace ch
