#include "platform/app/runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <regex>
#include <string>

#include "platform/app/exit_signal.h"
#include "platform/app/game_loop.h"
#include "platform/app/options.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/platform_components.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/analytics.h"

namespace ch {

namespace {

using Clock = std::chrono::steady_clock;

std::shared_ptr<PreferenceStore> openStore(const Options& o) {
  auto store = std::make_shared<PreferenceStore>(o.saveDir.empty() ? PreferenceStore::defaultDirectory() : o.saveDir);
  for (auto& p : store->problems()) std::fprintf(stderr, "crownhold: %s\n", p.c_str());
  return store;
}

// The fewest digits that read back as the same single-precision value: 1.2 stays "1.2",
// while the sum of two 0.2 steps shows as the 1.4000001 it really is.
std::string shortestReal(float v) {
  char buf[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

int showProgress(PreferenceStore& store) {
  for (auto& [key, value] : store.entries()) {
    if (std::holds_alternative<int>(value))
      std::printf("%s %d\n", key.c_str(), std::get<int>(value));
    else
      std::printf("%s %s\n", key.c_str(), shortestReal(std::get<float>(value)).c_str());
  }
  return 0;
}

int setKey(PreferenceStore& store, const Options& o, const GameHooks& hooks) {
  static const std::regex intPattern(R"(^[+-]?[0-9]{1,10}$)");
  static const std::regex realPattern(R"(^[+-]?([0-9]+\.[0-9]*|\.[0-9]+|[0-9]+)([eE][+-]?[0-9]+)?$)");
  std::optional<bool> isReal = hooks.keyIsReal ? hooks.keyIsReal(o.key) : std::nullopt;
  if (!isReal) {
    std::fprintf(stderr, "crownhold set: '%s' is not a key of the saved progress\n", o.key.c_str());
    return 2;
  }
  if (*isReal) {
    if (!std::regex_match(o.value, realPattern)) {
      std::fprintf(stderr, "crownhold set: '%s' holds a real number; '%s' is not one\n", o.key.c_str(), o.value.c_str());
      return 2;
    }
    store.setFloat(o.key, std::stof(o.value));
  } else {
    long long v = 0;
    if (!std::regex_match(o.value, intPattern) || (v = std::stoll(o.value)) > INT32_MAX || v < INT32_MIN) {
      std::fprintf(stderr, "crownhold set: '%s' holds an integer; '%s' is not one\n", o.key.c_str(), o.value.c_str());
      return 2;
    }
    store.setInt(o.key, static_cast<int>(v));
  }
  if (!store.flush()) {
    std::fprintf(stderr, "crownhold set: could not write %s\n", store.filePath().c_str());
    return 1;
  }
  std::printf("%s %s\n", o.key.c_str(), o.value.c_str());
  return 0;
}

int newGame(PreferenceStore& store) {
  if (!store.startNewRecord()) {
    std::fprintf(stderr, "crownhold new-game: the old save could not be moved aside; nothing was changed\n");
    return 1;
  }
  std::printf("crownhold: a new game starts; the old save was kept beside it in %s\n", store.directory().c_str());
  return 0;
}

}  // namespace

int runMain(int argc, char** argv, const GameHooks& hooks) {
  int exitCode = 0;
  auto parsed = parseOptions(argc, argv, exitCode);
  if (!parsed) return exitCode;
  Options o = *parsed;

  auto store = openStore(o);
  switch (o.command) {
    case Options::Command::ShowProgress:
      return showProgress(*store);
    case Options::Command::SetKey:
      return setKey(*store, o, hooks);
    case Options::Command::NewGame:
      return newGame(*store);
    case Options::Command::Play:
      break;
  }

  ComponentRegistry types;
  registerPlatformComponents(types);
  if (hooks.registerTypes) hooks.registerTypes(types);
  auto runtime = std::make_shared<Runtime>(std::move(types));
  runtime->provide(store);
  // Analytics events go beside the saved progress.  The service is started here so that no
  // event of a run is lost; the game's own start-up may initialise it again.
  auto& analytics = runtime->service<Analytics>();
  if (store->persistent())
    analytics.initialise(store->directory());
  else
    analytics.setSaveDirectory(store->directory());
  installExitSignals();
  GameLoop loop(o, hooks, runtime);
  return loop.run();
}

}  // namespace ch
