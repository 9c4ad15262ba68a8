#pragma once
// Reading a JSON data file strictly: syntax errors give line and column, and a key written
// twice in one object is an error rather than a silently dropped value.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace ch {

// `shown` names the file in messages.  Throws SceneLoadError.
nlohmann::json readJsonFile(const std::filesystem::path& file, const std::string& shown);
nlohmann::json parseJsonText(const std::string& text, const std::string& shown);

}  // namespace ch
