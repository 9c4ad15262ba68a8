/*
 * Builds the list of scenes a developer can start, and starts one on request. Scenarios come from
 * single calls to add or from scans of folders, where every JSON file with an "objects" entry
 * becomes one, and all of them pass through add, which keeps ids unique. Loading resets the saved
 * progress first, then reads the scene, runs one frame and applies the scenario's arrangement.
 */
#include "platform/debug/sandbox_catalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "platform/assets/asset_root.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"

namespace ch {

namespace {
// A scene file holds an object with its "objects"; build lists and prefabs do not.
bool isSceneFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  // Parsing without exceptions: a file that cannot be read or is malformed gives a discarded value
  // and so counts as no scene.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  return !doc.is_discarded() && doc.is_object() && doc.contains("objects");
}
// Walks the whole document at any depth, since prefabs can be named inside nested objects and
// lists. Repeated names are kept.
void prefabNames(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_object()) {
    if (auto it = j.find("prefab"); it != j.end() && it->is_string()) out.push_back(it->get<std::string>());
    for (const auto& v : j) prefabNames(v, out);
  } else if (j.is_array()) {
    for (const auto& v : j) prefabNames(v, out);
  }
}

// A fixture names its prefabs from the fixture folder, or, when that has not all of them,
// from the game's assets (the kingdom's HUD in a small scene).
std::filesystem::path rootFor(const std::filesystem::path& file, const std::filesystem::path& preferred) {
  if (preferred.empty()) return {};
  std::ifstream in(file);
  std::vector<std::string> names;
  prefabNames(nlohmann::json::parse(in, nullptr, false), names);
  // One name found in neither place sends the whole scene to the game's assets, as a scene has a
  // single root. "tree" is looked for as prefabs/tree.json, then as tree.
  for (const auto& n : names)
    if (!std::filesystem::exists(preferred / "prefabs" / (n + ".json")) && !std::filesystem::exists(preferred / n)) return {};
  return preferred;
}

}  // namespace

void SandboxCatalog::add(SandboxScenario s) {
  if (find(s.id())) throw std::logic_error("sandbox: two scenarios named '" + s.id() + "'");
  // Kept together by category, in the order each came.
  auto last =
      std::find_if(scenarios_.rbegin(), scenarios_.rend(), [&](const SandboxScenario& o) { return o.category == s.category; });
  // base() of a reverse iterator is the place just after the element found: with categories a, a,
  // b, a new a goes in at index 2.
  scenarios_.insert(last == scenarios_.rend() ? scenarios_.end() : last.base(), std::move(s));
}

void SandboxCatalog::addSceneFiles(const std::filesystem::path& dir, const std::string& category,
                                   const std::filesystem::path& assetRoot) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json" && isSceneFile(e.path())) files.push_back(e.path());
  // Directory iteration has no fixed order, so sorting keeps the list the same between runs.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::string name = f.stem().string();
    // Underscores become spaces, so gate_open.json and "gate open.json" in one category share an
    // id and add throws.
    std::replace(name.begin(), name.end(), '_', ' ');
    add({category, name, f.string(), "the scene " + f.filename().string(), rootFor(f, assetRoot), {}, {}});
  }
}

void SandboxCatalog::addSceneFolders(const std::filesystem::path& root) {
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return;
  std::vector<std::filesystem::path> dirs;
  for (const auto& e : std::filesystem::directory_iterator(root, ec))
    if (e.is_directory()) dirs.push_back(e.path());
  std::sort(dirs.begin(), dirs.end());
  for (const auto& d : dirs) addSceneFiles(d, d.filename().string(), {});
}

// The pointer goes into the vector, so a later add can invalidate it.
const SandboxScenario* SandboxCatalog::find(const std::string& id) const {
  for (const auto& s : scenarios_)
    if (s.id() == id) return &s;
  return nullptr;
}

std::unique_ptr<Scene> SandboxCatalog::load(const SandboxScenario& s, std::shared_ptr<Runtime> runtime, uint64_t seed) {
  // Every run of a scenario starts from a new game.
  PreferenceStore& store = runtime->service<PreferenceStore>();
  store.startNewRecord();
  if (s.progress) s.progress(store);
  std::unique_ptr<Scene> scene;
  if (!s.assetRoot.empty()) {
    // The fixtures name their prefabs from their own folder, as the tests load them.
    AssetRoot& root = runtime->service<AssetRoot>();
    // A copy, so that the set below cannot change it; it is put back whether the load returns or
    // throws.
    const std::filesystem::path previous = root.get();
    root.set(s.assetRoot);
    try {
      scene = SceneLoader::load(s.file, runtime, seed);
    } catch (...) {
      root.set(previous);
      throw;
    }
    root.set(previous);
  } else {
    scene = SceneLoader::load(s.file, runtime, seed);
  }
  scene->step(1.0 / 60.0);
  if (s.arrange) s.arrange(*scene);
  return scene;
}

std::filesystem::path fixtureSceneDir() {
#ifdef CROWNHOLD_FIXTURE_DIR
  return std::filesystem::path(CROWNHOLD_FIXTURE_DIR) / "scenes";
#else
  return {};
#endif
}

void addPlatformScenarios(SandboxCatalog& catalog) {
  catalog.addSceneFolders(AssetRoot().get() / "sandbox");
  if (!fixtureSceneDir().empty()) catalog.addSceneFiles(fixtureSceneDir(), "fixtures", fixtureSceneDir().parent_path());
}

}  // namespace ch
