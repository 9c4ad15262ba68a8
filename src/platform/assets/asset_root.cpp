/*
 * Turns file names written in data into normalized paths under one root folder, and turns full
 * paths back into short names for messages.
 */
#include "platform/assets/asset_root.h"

#include "platform/assets/scene_load_error.h"

#ifndef CROWNHOLD_ASSET_DIR
#error "CROWNHOLD_ASSET_DIR must name the assets folder"
#endif

namespace ch {

AssetRoot::AssetRoot() { reset(); }

void AssetRoot::set(const std::filesystem::path& root) { root_ = std::filesystem::absolute(root).lexically_normal(); }

void AssetRoot::reset() { root_ = std::filesystem::path(CROWNHOLD_ASSET_DIR).lexically_normal(); }

std::filesystem::path AssetRoot::resolve(const std::string& relative, const std::string& where) const {
  if (relative.empty()) throw SceneLoadError(where + ": empty file name");
  std::filesystem::path p(relative);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    throw SceneLoadError(where + ": '" + relative + "' is an absolute path; name files relative to the assets folder");
  // The test looks at whole path parts, so "a..b.json" passes, while "a/../b.json" is refused even
  // though it would normalize to a file inside the root.
  for (const auto& part : p)
    if (part == "..") throw SceneLoadError(where + ": '" + relative + "' leaves the assets folder (\"..\" is not allowed)");
  return (root_ / p).lexically_normal();
}

std::string AssetRoot::shown(const std::filesystem::path& file) const {
  std::filesystem::path rel = file.lexically_normal().lexically_relative(root_);
  // An empty result means no relative path exists, and a leading ".." means the file lies outside
  // the root; both are shown with their full path.
  if (rel.empty() || *rel.begin() == "..") return file.string();
  return rel.string();
}

}  // namespace ch
