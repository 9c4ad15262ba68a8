#pragma once
// The effect definitions read so far, by file: each file is read and checked once per
// run and shared by every ParticleEffect that names it.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/assets/definition_files.h"
#include "platform/fx/effect_definition.h"

namespace ch {

class EffectLibrary {
 public:
  // One per run, as a runtime service (scene.runtime().service<EffectLibrary>()), so a test's extra
  // search folder never reaches another run in the same process.
  EffectLibrary() : files_("effects") {}

  // Directories with effect files, searched before assets/effects/ (tests add fixtures).
  void addSearchDir(const std::string& dir) { files_.addSearchDir(dir); }

  // The definition named `name` ("bolt" -> <dir>/bolt.json); throws std::runtime_error
  // naming the file and the fault when it is missing or wrong.
  std::shared_ptr<const EffectDefinition> get(const std::string& name);

  void clear() { cache_.clear(); }

 private:
  DefinitionFiles files_;
  std::unordered_map<std::string, std::shared_ptr<const EffectDefinition>> cache_;  // by path
};

}  // namespace ch
