/*
 * Reads a whole file into a string, parses it strictly and turns parse failures into a
 * SceneLoadError that starts with the name given for messages.
 */
#include "platform/assets/json_file.h"

#include <fstream>
#include <sstream>

#include "platform/assets/scene_load_error.h"
#include "platform/core/json_text.h"

namespace ch {

nlohmann::json parseJsonText(const std::string& text, const std::string& shown) {
  try {
    return parseStrictJson(text);
  } catch (const JsonTextError& e) {
    // Only these two kinds are prefixed with "bad JSON"; the rest carry the parser's message
    // alone.
    if (e.kind == JsonTextError::Kind::Syntax || e.kind == JsonTextError::Kind::NumberRange)
      throw SceneLoadError(shown + ": bad JSON: " + e.what());
    throw SceneLoadError(shown + ": " + e.what());
  }
}

nlohmann::json readJsonFile(const std::filesystem::path& file, const std::string& shown) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw SceneLoadError(shown + ": no such file (" + file.string() + ")");
  // Binary mode keeps line endings as they are in the file, so the parser sees its exact bytes.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneLoadError(shown + ": cannot be read (" + file.string() + ")");
  std::ostringstream text;
  text << in.rdbuf();
  return parseJsonText(text.str(), shown);
}

}  // namespace ch
