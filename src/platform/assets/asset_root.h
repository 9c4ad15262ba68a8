#pragma once
// The folder that data files (scenes, prefabs, the build list) are named from.  Defaults to
// the source tree's assets/ folder; tests point it at their fixtures.
#include <filesystem>
#include <string>

namespace ch {

class AssetRoot {
 public:
  static const std::filesystem::path& get();
  static void set(const std::filesystem::path& root);
  // Back to the built-in default.
  static void reset();

  // A file name written in a data file, as a file under the root.  Names that are absolute or
  // climb out with ".." are refused (SceneLoadError naming `where`), so data cannot reach
  // files outside the game's assets.
  static std::filesystem::path resolve(const std::string& relative, const std::string& where);
  // How a file is named in messages: relative to the root when it lies inside it.
  static std::string shown(const std::filesystem::path& file);
};

}  // namespace ch
