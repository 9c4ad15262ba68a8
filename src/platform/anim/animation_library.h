#pragma once
// The animator definitions read so far, by file: each file is read and checked once per
// run and shared by every Animator that names it.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/anim/animator_definition.h"
#include "platform/assets/definition_files.h"

namespace ch {

class AnimationLibrary {
 public:
  // One per run, as a runtime service (scene.runtime().service<AnimationLibrary>()), so a test's extra
  // search folder never reaches another run in the same process.
  AnimationLibrary() : files_("animators") {}

  // Directories with animator files, searched before assets/animators/ (tests add fixtures).
  void addSearchDir(const std::string& dir) { files_.addSearchDir(dir); }

  // The definition named `name` ("hero" -> <dir>/hero.json); throws std::runtime_error
  // naming the file and the fault when it is missing or wrong.
  std::shared_ptr<const AnimatorDefinition> get(const std::string& name);

  // Forgets what was read (so edited files are read again).
  void clear() { cache_.clear(); }

 private:
  DefinitionFiles files_;
  std::unordered_map<std::string, std::shared_ptr<const AnimatorDefinition>> cache_;  // by path
};

}  // namespace ch
