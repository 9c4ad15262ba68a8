/*
 * Resolves a name to a path and parses that file on a cache miss; a parse that throws leaves
 * nothing cached.
 */
#include "platform/anim/animation_library.h"

#include <nlohmann/json.hpp>

namespace ch {

std::shared_ptr<const AnimatorDefinition> AnimationLibrary::get(const std::string& name) {
  std::string path = files_.resolve(name);
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second;
  auto def = std::make_shared<const AnimatorDefinition>(AnimatorDefinition::parse(DefinitionFiles::readJson(path), path));
  cache_.emplace(path, def);
  return def;
}

}  // namespace ch
