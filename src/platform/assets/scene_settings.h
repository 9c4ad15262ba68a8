#pragma once
// The free-form "settings" object of a scene file, kept beside the scene for the engine
// systems that read it (navigation bake parameters and the like).  Each system reads its own
// keys with the typed getters; a value of the wrong type is an error naming the file and key.
//
//   auto& s = scene.system<ch::SceneSettings>();
//   float radius = s.number("navigation/agentRadius", 0.5f);
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"

namespace ch {

class SceneSettings : public EngineSystem {
 public:
  explicit SceneSettings(Scene& scene);
  ~SceneSettings() override;

  // Keys are paths through nested objects, separated by '/': "navigation/agentRadius".
  bool has(const std::string& key) const;
  // The fallback when the key is absent; SceneLoadError when it holds another kind of value.
  float number(const std::string& key, float fallback) const;
  int integer(const std::string& key, int fallback) const;
  bool flag(const std::string& key, bool fallback) const;
  std::string text(const std::string& key, const std::string& fallback) const;
  // Names directly inside a section ("" for the top): lets a system refuse keys it does not know.
  std::vector<std::string> keys(const std::string& section = {}) const;
  // The scene file the settings came from (empty for a scene built in code).
  const std::string& file() const { return file_; }

  // For platform code.
  const nlohmann::json& json() const;
  void assign(const nlohmann::json& settings, const std::string& file);

 private:
  const nlohmann::json* find(const std::string& key) const;
  [[noreturn]] void wrongType(const std::string& key, const char* expected, const nlohmann::json& got) const;

  std::unique_ptr<nlohmann::json> data_;
  std::string file_;
};

}  // namespace ch
