#pragma once
// Where animator and effect definitions are found: "<dir>/<name>.json" in a list of
// directories for one kind of definition, the project's assets/<kind>/ last.  A name may
// carry its ".json" and subfolders, but never leaves those directories (no absolute paths,
// no "..").
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ch {

class DefinitionFiles {
 public:
  // `kind` is the folder under assets/ ("animators", "effects").
  explicit DefinitionFiles(std::string kind);

  // Searched before the directories added earlier and before assets/<kind>/.
  void addSearchDir(const std::string& dir);
  const std::vector<std::string>& searchDirs() const { return dirs_; }

  // The file for `name`; throws std::runtime_error naming the name and the places looked in.
  std::string resolve(const std::string& name) const;

  // Reads a JSON file as scene files are read (line and column of a syntax error, a key
  // written twice is an error); throws std::runtime_error naming the file.
  static nlohmann::json readJson(const std::string& path);

 private:
  std::string kind_;
  std::vector<std::string> dirs_;  // most recent first
};

}  // namespace ch
