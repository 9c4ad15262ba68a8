/*
 * Reads the build list into memory and answers lookups between index and scene file. Loading
 * checks the entries in order and throws at the first bad one, so a returned list holds only names
 * whose files were found at that moment. The lookups work on the stored names and do not go back
 * to the disk.
 */
#include "platform/assets/build_list.h"

#include <filesystem>

#include "platform/assets/asset_root.h"
#include "platform/assets/json_file.h"
#include "platform/assets/scene_load_error.h"
#include "platform/core/fields.h"

namespace ch {

BuildList BuildList::load(const AssetRoot& root, const std::string& file) {
  BuildList list;
  list.file_ = file;
  std::filesystem::path full = root.resolve(file, "build list");
  nlohmann::json doc = readJsonFile(full, file);
  if (!doc.is_array())
    throw SceneLoadError(file + ": expected a list of scene files [\"scenes/a.json\", ...], got " + describeJson(doc));
  for (size_t i = 0; i < doc.size(); ++i) {
    const std::string where = file + ": scene " + std::to_string(i);
    if (!doc[i].is_string()) throw SceneLoadError(where + ": expected a scene file name, got " + describeJson(doc[i]));
    std::string scene = doc[i].get<std::string>();
    std::filesystem::path p = root.resolve(scene, where);
    // With an error code, is_regular_file returns false when the query fails instead of throwing,
    // so that case also ends in the SceneLoadError below.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec))
      throw SceneLoadError(where + ": no scene file '" + scene + "' under " + root.get().string());
    list.scenes_.push_back(scene);
  }
  return list;
}

const std::string& BuildList::scene(int index) const {
  if (index < 0 || index >= count())
    throw SceneLoadError(file_ + ": no scene at index " + std::to_string(index) + "; the build list has " +
                         std::to_string(count()) + (count() ? " (0 to " + std::to_string(count() - 1) + ")" : std::string()));
  return scenes_[static_cast<size_t>(index)];
}

// Compares exact text: "./scenes/a.json" does not match an entry "scenes/a.json". For a scene
// listed twice, the first index is returned.
int BuildList::indexOf(const std::string& scene) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i] == scene) return static_cast<int>(i);
  return -1;
}

}  // namespace ch
