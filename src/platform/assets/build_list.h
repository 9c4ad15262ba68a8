#pragma once
// The build list: the scenes of the game by index, read from scenes/build.json under a run's
// asset root, a JSON list of scene files relative to that root.
#include <string>
#include <vector>

namespace ch {

class AssetRoot;

class BuildList {
 public:
  // Throws SceneLoadError for a missing or malformed list or a scene file that does not exist.
  static BuildList load(const AssetRoot& root, const std::string& file = "scenes/build.json");

  int count() const { return static_cast<int>(scenes_.size()); }
  // The scene file of `index`, relative to the asset root; SceneLoadError for a bad index.
  const std::string& scene(int index) const;
  // The index of a scene file, or -1.
  int indexOf(const std::string& scene) const;
  const std::string& file() const { return file_; }

 private:
  std::string file_;
  std::vector<std::string> scenes_;
};

}  // namespace ch
