#pragma once
// Component types by name: how scene files create them, which editor fields they may set,
// and which argument-free methods and sequences delayed calls, animation events and
// interface buttons may call.
//
// In the component's source file:
//   CH_REGISTER_COMPONENT(tree) {
//     t.field("rebirthtime", &tree::rebirthtime);
//     t.method("rebirth", &tree::rebirth);
//     t.sequence("grow", &tree::grow);
//   }
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"

namespace ch {

class FieldContext;

struct FieldInfo {
  std::string name;
  std::string typeName;  // for messages: "int", "float", "vector3", "object", "list of ..."
  std::function<void(Component&, const nlohmann::json&, FieldContext&)> set;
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

class ComponentRegistry {
 public:
  static ComponentRegistry& instance();
  ComponentType& add(ComponentType type);  // throws on a second type of the same name
  const ComponentType* find(const std::string& name) const;
  const ComponentType* find(std::type_index t) const;
  std::vector<std::string> names() const;

 private:
  std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace ch
