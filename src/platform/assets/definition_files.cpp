/*
 * Finds the JSON files of one kind by name in an ordered list of folders, where the first match
 * wins. The built-in asset folder is listed from the start and added folders go ahead of it, so
 * their files can replace built-in ones of the same name. Reading is a separate step that takes
 * the path resolve() returned.
 */
#include "platform/assets/definition_files.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/assets/json_file.h"

namespace ch {

DefinitionFiles::DefinitionFiles(std::string kind) : kind_(std::move(kind)) {
  dirs_.push_back(std::string(CROWNHOLD_ASSET_DIR) + "/" + kind_);
}

void DefinitionFiles::addSearchDir(const std::string& dir) {
  // A folder already listed keeps its place; adding it again does not move it to the front.
  for (auto& d : dirs_)
    if (d == dir) return;
  // The folder added last is searched first.
  dirs_.insert(dirs_.begin(), dir);
}

std::string DefinitionFiles::resolve(const std::string& name) const {
  namespace fs = std::filesystem;
  if (name.empty()) throw std::runtime_error("no " + kind_ + " file named (empty name)");
  // Names come from scene files: keep them inside the definition folders.
  const fs::path asked(name);
  // An absolute name would replace the search folder when the two are joined below.
  if (asked.is_absolute() || asked.has_root_name() || asked.has_root_directory())
    throw std::runtime_error(kind_ + " file '" + name + "' is an absolute path; name it relative to assets/" + kind_ + "/");
  for (const auto& part : asked)
    if (part == "..")
      throw std::runtime_error(kind_ + " file '" + name + "' leaves the " + kind_ + " folders (\"..\" is not allowed)");
  // "wall" becomes "wall.json" and "wall.json" stays as it is. The length must exceed 5, so a bare
  // ".json" does not count as having an extension.
  const bool hasExtension = name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
  const std::string file = hasExtension ? name : name + ".json";
  std::string looked;
  for (auto& d : dirs_) {
    fs::path p = fs::path(d) / file;
    if (fs::is_regular_file(p)) return p.string();
    // Collects the folders tried, in search order, for the error message.
    looked += (looked.empty() ? "" : ", ") + d;
  }
  throw std::runtime_error("no " + kind_ + " file '" + file + "' in " + looked);
}

nlohmann::json DefinitionFiles::readJson(const std::string& path) { return readJsonFile(path, path); }

}  // namespace ch
