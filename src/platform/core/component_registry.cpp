#include "platform/core/component_registry.h"

#include <algorithm>
#include <stdexcept>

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

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry r;
  return r;
}

ComponentType& ComponentRegistry::add(ComponentType type) {
  if (byName_.count(type.name)) throw std::logic_error("component type '" + type.name + "' registered twice");
  auto p = std::make_unique<ComponentType>(std::move(type));
  ComponentType& ref = *p;
  byType_[ref.cppType] = &ref;
  byName_[ref.name] = std::move(p);
  return ref;
}

const ComponentType* ComponentRegistry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : byName_) out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace ch
