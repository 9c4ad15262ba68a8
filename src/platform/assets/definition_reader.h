#pragma once
// Strict reading of definition files (animators, effects): every value is checked and every
// error names the file, the place in it and what is wrong.  Unknown keys are errors, so a
// misspelt key is not silently ignored.
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

namespace ch {

class DefinitionReader {
 public:
  explicit DefinitionReader(std::string source) : source_(std::move(source)) {}
  const std::string& source() const { return source_; }

  // Throws std::runtime_error "<source>: <where>: <what>".
  [[noreturn]] void fail(const std::string& where, const std::string& what) const;

  void onlyKeys(const nlohmann::json& j, std::initializer_list<const char*> keys, const std::string& where) const;
  std::string text(const nlohmann::json& j, const char* key, const std::string& where) const;  // required, non-empty
  float number(const nlohmann::json& j, const char* key, float fallback, const std::string& where) const;
  // A whole number within lo..hi (its fallback when the key is absent).
  int whole(const nlohmann::json& j, const char* key, int fallback, int lo, int hi, const std::string& where) const;
  bool flag(const nlohmann::json& j, const char* key, bool fallback, const std::string& where) const;
  // An empty list when the key is absent.
  const nlohmann::json& list(const nlohmann::json& j, const char* key, const std::string& where) const;

 private:
  std::string source_;
};

}  // namespace ch
