#pragma once
// The sandbox's scenarios: each under a category and a name, a scene file and, for some, an
// arrangement made once everything in it has started (a full purse, the hero on a pad, agents
// sent across).  The game adds its own (registerGameScenarios), every scene file in a
// category folder of assets/sandbox/ is one by itself, and so is every fixture scene of the
// test suite (category "fixtures").
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ch {

class PreferenceStore;
class Runtime;
class Scene;

struct SandboxScenario {
  std::string category;
  std::string name;
  std::string file;                 // under the asset root, or absolute
  std::string about;                // one line for the list
  std::filesystem::path assetRoot;  // what its file names its prefabs and animators from; empty: the game's assets
  // The saved progress it starts from (a new game, then this).
  std::function<void(PreferenceStore&)> progress;
  // After the first frame (everything has started and the navigation mesh is baked).
  std::function<void(Scene&)> arrange;
  std::string id() const { return category + "/" + name; }
};

class SandboxCatalog {
 public:
  // std::logic_error when a scenario of that category and name is there already.
  void add(SandboxScenario scenario);
  // Every scene file directly in `dir`, by file name (without ".json"), under `category`;
  // files that are not scenes (a build list) are left out.  A missing folder adds nothing.
  void addSceneFiles(const std::filesystem::path& dir, const std::string& category, const std::filesystem::path& assetRoot);
  // Each folder of `root` as a category of its scene files.
  void addSceneFolders(const std::filesystem::path& root);
  const std::vector<SandboxScenario>& scenarios() const { return scenarios_; }
  const SandboxScenario* find(const std::string& id) const;

  // Loads `s` on `runtime` with a fresh progress (the store starts a new record), runs the
  // first frame and arranges it.  Throws what the scene loader throws.
  static std::unique_ptr<Scene> load(const SandboxScenario& s, std::shared_ptr<Runtime> runtime, uint64_t seed = 1);

 private:
  std::vector<SandboxScenario> scenarios_;
};

// The test suite's fixture scenes, when this build knows the source tree ("" otherwise).
std::filesystem::path fixtureSceneDir();
// The platform's own scenarios (the fixtures among them) and the folders of assets/sandbox/.
void addPlatformScenarios(SandboxCatalog& catalog);

}  // namespace ch
