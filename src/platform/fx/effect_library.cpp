/*
 * Resolves an effect name to a file, parses it on first request and afterwards returns the same
 * shared definition, cached by path.
 */
#include "platform/fx/effect_library.h"

#include <nlohmann/json.hpp>

namespace ch {

std::shared_ptr<const EffectDefinition> EffectLibrary::get(const std::string& name) {
  std::string path = files_.resolve(name);
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second;
  auto def = std::make_shared<const EffectDefinition>(EffectDefinition::parse(DefinitionFiles::readJson(path), path));
  cache_.emplace(path, def);
  return def;
}

}  // namespace ch
