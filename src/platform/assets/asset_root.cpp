#include "platform/assets/asset_root.h"

#include "platform/assets/scene_load_error.h"

#ifndef CROWNHOLD_ASSET_DIR
#error "CROWNHOLD_ASSET_DIR must name the assets folder"
#endif

namespace ch {

namespace {
std::filesystem::path& current() {
  static std::filesystem::path root = std::filesystem::path(CROWNHOLD_ASSET_DIR).lexically_normal();
  return root;
}
}  // namespace

const std::filesystem::path& AssetRoot::get() { return current(); }

void AssetRoot::set(const std::filesystem::path& root) { current() = std::filesystem::absolute(root).lexically_normal(); }

void AssetRoot::reset() { current() = std::filesystem::path(CROWNHOLD_ASSET_DIR).lexically_normal(); }

std::filesystem::path AssetRoot::resolve(const std::string& relative, const std::string& where) {
  if (relative.empty()) throw SceneLoadError(where + ": empty file name");
  std::filesystem::path p(relative);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    throw SceneLoadError(where + ": '" + relative + "' is an absolute path; name files relative to the assets folder");
  for (const auto& part : p)
    if (part == "..") throw SceneLoadError(where + ": '" + relative + "' leaves the assets folder (\"..\" is not allowed)");
  return (get() / p).lexically_normal();
}

std::string AssetRoot::shown(const std::filesystem::path& file) {
  std::filesystem::path rel = file.lexically_normal().lexically_relative(get());
  if (rel.empty() || *rel.begin() == "..") return file.string();
  return rel.string();
}

}  // namespace ch
