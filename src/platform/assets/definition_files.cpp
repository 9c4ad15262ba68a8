#include "platform/assets/definition_files.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ch {

DefinitionFiles::DefinitionFiles(std::string kind) : kind_(std::move(kind)) {
  dirs_.push_back(std::string(CROWNHOLD_ASSET_DIR) + "/" + kind_);
}

void DefinitionFiles::addSearchDir(const std::string& dir) {
  for (auto& d : dirs_)
    if (d == dir) return;
  dirs_.insert(dirs_.begin(), dir);
}

std::string DefinitionFiles::resolve(const std::string& name) const {
  namespace fs = std::filesystem;
  if (name.empty()) throw std::runtime_error("no " + kind_ + " file named (empty name)");
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) {
    if (!fs::is_regular_file(name)) throw std::runtime_error(kind_ + " file '" + name + "' does not exist");
    return name;
  }
  std::string looked;
  for (auto& d : dirs_) {
    fs::path p = fs::path(d) / (name + ".json");
    if (fs::is_regular_file(p)) return p.string();
    looked += (looked.empty() ? "" : ", ") + d;
  }
  throw std::runtime_error("no " + kind_ + " file '" + name + ".json' in " + looked);
}

nlohmann::json DefinitionFiles::readJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(path + ": not valid JSON: " + e.what());
  }
}

}  // namespace ch
