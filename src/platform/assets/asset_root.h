#pragma once
// The folder that scene, prefab and build-list file names are read from.  One per run, as a
// runtime service (runtime.service<AssetRoot>()): the game's assets folder unless the run
// names another, so a test that reads its fixtures never moves another run's files.
#include <filesystem>
#include <string>

namespace ch {

class AssetRoot {
 public:
  // The game's own assets folder.
  AssetRoot();

  const std::filesystem::path& get() const { return root_; }
  void set(const std::filesystem::path& root);
  // Back to the game's own assets folder.
  void reset();

  // A file name written in a data file, as a file under the root.  Names that are absolute or
  // climb out with ".." are refused (SceneLoadError naming `where`), so data cannot reach
  // files outside the game's assets.
  std::filesystem::path resolve(const std::string& relative, const std::string& where) const;
  // How a file is named in messages: relative to the root when it lies inside it.
  std::string shown(const std::filesystem::path& file) const;

 private:
  std::filesystem::path root_;
};

}  // namespace ch
