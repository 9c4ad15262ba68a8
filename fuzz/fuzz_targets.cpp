/*
 * Feeds raw bytes to the game's scene, prefab, animator, effect, progress record, input script and
 * replay readers, so that a fuzzer or a test can watch for anything but a documented refusal.
 * Scene, prefab and record inputs go through real files in one scratch folder per process, built
 * on first use and overwritten by later inputs; the others are parsed from memory. A
 * std::runtime_error counts as a refusal and is swallowed, except in the record harness, which
 * catches nothing. Callers can pick a harness by name through entryNamed.
 */
#include "fuzz_targets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "game_components.h"
#include "platform/anim/animator_definition.h"
#include "platform/assets/asset_root.h"
#include "platform/assets/json_file.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/fx/effect_definition.h"
#include "platform/input/replay_input_source.h"
#include "platform/input/script_input_source.h"
#include "platform/platform_components.h"
#include "platform/prefs/preference_store.h"

namespace ch::fuzz {

namespace fs = std::filesystem;

namespace {

// A scratch folder for the files the loaders read, removed when the process ends.  The
// loader's asset root there mirrors the game's assets (links), with room for one more prefab.
class Scratch {
 public:
  // The process id in the name keeps fuzzers running side by side apart, and the first remove_all
  // clears what an earlier process with the same id left behind. "prefabs" is a real folder
  // holding links, not a link itself, so writing the fuzzed prefab lands here and not among the
  // game's own assets.
  Scratch() {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    dir_ = base / ("crownhold-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(assets() / "prefabs");
    fs::create_directories(records());
    const fs::path real = fs::path(CROWNHOLD_ASSET_DIR);
    for (const auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "prefabs") fs::create_symlink(e.path(), assets() / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "prefabs"))
      fs::create_symlink(e.path(), assets() / "prefabs" / e.path().filename());
    write(assets() / "fuzzed_instance.json", R"({"objects": [{"prefab": "fuzzed"}]})");
  }
  ~Scratch() {
    // The error_code overload reports failure without a filesystem exception, which would end the
    // process if it left a destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path assets() const { return dir_ / "assets"; }
  fs::path records() const { return dir_ / "records"; }

  static void write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A logic_error is not a runtime_error, so a failed write escapes loaderInput's catch instead
    // of passing for a refused input.
    if (!out) throw std::logic_error("fuzz scratch: cannot write " + file.string());
  }

 private:
  fs::path dir_;
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

// The view borrows the fuzzer's buffer, so it must not outlive the call that received it.
std::string_view text(const std::uint8_t* data, std::size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Each input plays on a runtime of its own (every platform and game type, a store in
// memory), so nothing one input loads or saves reaches the next.
std::shared_ptr<Runtime> freshRuntime() {
  static const ComponentRegistry types = [] {
    ComponentRegistry r;
    registerPlatformComponents(r);
    registerGameComponents(r);
    return r;
  }();
  auto runtime = std::make_shared<Runtime>(types);
  runtime->log().setEcho(false);
  runtime->service<AssetRoot>().set(scratch().assets());
  return runtime;
}

}  // namespace

int loaderInput(const std::uint8_t* data, std::size_t size) {
  Scratch& s = scratch();
  const std::string_view bytes = text(data, size);
  try {
    // This parse picks the branch; scenes and prefabs are then read again from disk by the loader.
    // "objects" is tested first, so a document with both "objects" and "object" loads as a scene.
    nlohmann::json doc = parseJsonText(std::string(bytes), "fuzzed.json");
    if (doc.is_object() && doc.contains("objects")) {
      Scratch::write(s.assets() / "fuzzed_scene.json", bytes);
      SceneLoader::load((s.assets() / "fuzzed_scene.json").string(), freshRuntime());
    } else if (doc.is_object() && doc.contains("object")) {
      Scratch::write(s.assets() / "prefabs" / "fuzzed.json", bytes);
      // The prefab is reached through the fixed scene written by Scratch, whose single object
      // names the prefab "fuzzed".
      SceneLoader::load((s.assets() / "fuzzed_instance.json").string(), freshRuntime());
    } else if (doc.is_object() && (doc.contains("layers") || doc.contains("parameters"))) {
      AnimatorDefinition::parse(doc, "fuzzed.json");
    } else {
      // Documents that are not objects, such as [] or 3, end up here too.
      EffectDefinition::parse(doc, "fuzzed.json");
    }
  } catch (const std::runtime_error&) {
    // Refused with a message: what the loaders are for.
  }
  // Refused inputs also return 0, which lets libFuzzer keep them in its corpus; -1 would bar them.
  return 0;
}

int recordInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = scratch().records();
  // Emptying the folder keeps files from an earlier input out of this one's store.
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  std::string bytes(text(data, size));
  // The size test guards data[0]. '{' is 123, so plain JSON objects get signed, while a leading
  // space (32) leaves the bytes as they came.
  if (size > 0 && (data[0] & 1))
    if (auto signedBytes = PreferenceStore::signedRecordForTesting(bytes)) bytes = *signedBytes;
  Scratch::write(dir / "progress.json", bytes);
  // The store never throws: everything it meets is reported and worked around.
  PreferenceStore store(dir.string());
  for (const auto& [key, value] : store.entries()) {
    (void)value;
    // Both getters run on every key, so values are also read as the type they were not saved as.
    store.getInt(key);
    store.getFloat(key);
  }
  // Halving cannot overflow, whatever number the record held.
  store.setInt("coin", store.getInt("coin") / 2);
  store.setFloat("playerdmg", store.getFloat("playerdmg", 1.f) * 0.5f);
  store.flush();
  return 0;
}

int scriptInput(const std::uint8_t* data, std::size_t size) {
  try {
    ScriptInputSource source(std::string(text(data, size)), "fuzzed.json");
    // Frame 1 is at 0 s and frame 120 at 119/60, about 1.98 s.
    for (std::uint64_t frame = 1; frame <= 120 && !source.finished(); ++frame)
      source.sample(frame, static_cast<double>(frame - 1) / 60.0);
    // Whatever is left, all in one frame.
    source.sample(std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<double>::max());
  } catch (const std::runtime_error&) {}
  return 0;
}

int replayInput(const std::uint8_t* data, std::size_t size) {
  try {
    std::istringstream in{std::string(text(data, size))};
    ReplayInputSource source(in, "fuzzed.jsonl");
    for (std::uint64_t frame = 0; frame <= 120; ++frame) source.sample(frame, 0);
    // The last frame may lie far past 120 or before it, so this sample can jump forward or step
    // back.
    source.sample(source.lastFrame(), 0);
  } catch (const std::runtime_error&) {}
  return 0;
}

Entry entryNamed(const std::string& name) {
  if (name == "loader") return loaderInput;
  if (name == "record") return recordInput;
  if (name == "script") return scriptInput;
  if (name == "replay") return replayInput;
  return nullptr;
}

}  // namespace ch::fuzz
