/*
 * Turns the command line into one action and its exit status. runMain parses the options, then
 * either edits or prints the saved progress and returns, or builds a Runtime and hands it to a
 * GameLoop. The sandbox branches off before the player's store is opened, while the other commands
 * share the store opened from --save-dir. In the helpers here, status 2 means a bad word on the
 * command line and 1 means the work itself failed.
 */
#include "platform/app/runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/exit_signal.h"
#include "platform/app/game_loop.h"
#include "platform/app/options.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/debug/sandbox_catalog.h"
#include "platform/platform_components.h"
#include "platform/prefs/new_record.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/saved_value_text.h"
#include "platform/services/analytics.h"

namespace ch {

namespace {

using Clock = std::chrono::steady_clock;

std::shared_ptr<PreferenceStore> openStore(const Options& o) {
  // The store writes its own problems to the development log (standard error).
  auto store = std::make_shared<PreferenceStore>(o.saveDir.empty() ? PreferenceStore::defaultDirectory() : o.saveDir);
  return store;
}

// The sub-commands work on the saved progress itself: a directory that cannot be used is an
// error (the store has already said why).
bool usableForCommand(const PreferenceStore& store, const char* command) {
  if (store.persistent()) return true;
  std::fprintf(stderr, "crownhold %s: the saved progress in %s cannot be used%s%s\n", command, store.directory().c_str(),
               store.lastWriteError().empty() ? "" : ": ", store.lastWriteError().c_str());
  return false;
}

int showProgress(PreferenceStore& store) {
  if (!usableForCommand(store, "show-progress")) return 1;
  for (auto& [key, value] : store.entries()) {
    if (std::holds_alternative<int>(value)) std::printf("%s %d\n", key.c_str(), std::get<int>(value));
    else std::printf("%s %s\n", key.c_str(), savedRealText(std::get<float>(value)).c_str());
  }
  return 0;
}

// The key and value are checked before the store, so a mistyped key gives 2 even when the save
// directory is unusable. Without a keyIsReal hook no key is known and each one is refused.
int setKey(PreferenceStore& store, const Options& o, const GameHooks& hooks) {
  std::optional<bool> isReal = hooks.keyIsReal ? hooks.keyIsReal(o.key) : std::nullopt;
  if (!isReal) {
    std::fprintf(stderr, "crownhold set: '%s' is not a key of the saved progress\n", o.key.c_str());
    return 2;
  }
  std::string why;
  std::optional<PreferenceStore::Value> v = parseSavedValue(o.key, *isReal, o.value, why);
  if (!v) {
    std::fprintf(stderr, "crownhold set: %s\n", why.c_str());
    return 2;
  }
  if (!usableForCommand(store, "set")) return 1;
  storeSavedValue(store, o.key, *v);
  // Success is reported only once the flush has gone through; a failed write gives 1 and the
  // reason.
  if (!store.flush()) {
    std::fprintf(stderr, "crownhold set: could not write %s: %s\n", store.filePath().c_str(), store.lastWriteError().c_str());
    return 1;
  }
  // Echoes the value as typed, not as parsed.
  std::printf("%s %s\n", o.key.c_str(), o.value.c_str());
  return 0;
}

int newGame(PreferenceStore& store) {
  if (!usableForCommand(store, "new-game")) return 1;
  if (!startNewRecordKeepingSettings(store)) {
    std::fprintf(stderr, "crownhold new-game: the old save could not be moved aside; nothing was changed\n");
    return 1;
  }
  std::printf("crownhold: a new game starts; the old save was kept beside it in %s\n", store.directory().c_str());
  return 0;
}

// Both sets of types must be registered before the registry is moved into the Runtime; platform
// types go in first, then the game's.
std::shared_ptr<Runtime> makeRuntime(const GameHooks& hooks) {
  ComponentRegistry types;
  registerPlatformComponents(types);
  if (hooks.registerTypes) hooks.registerTypes(types);
  return std::make_shared<Runtime>(std::move(types));
}

// The scenarios play on progress kept in memory: nothing reaches the player's save.
int runSandbox(const Options& o, const GameHooks& hooks) {
  auto catalog = std::make_shared<SandboxCatalog>();
  try {
    if (hooks.scenarios) hooks.scenarios(*catalog);
    addPlatformScenarios(*catalog);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crownhold sandbox: %s\n", e.what());
    return 1;
  }
  // Listing needs only the catalog, so it returns before any runtime or window exists.
  if (o.listScenarios) {
    for (const auto& s : catalog->scenarios()) std::printf("%s\t%s\n", s.id().c_str(), s.about.c_str());
    return 0;
  }
  // Checked here so that an unknown name is a usage error, 2; the same failure inside
  // GameLoop::run would come back as 1.
  if (!o.scenario.empty() && !catalog->find(o.scenario)) {
    std::fprintf(stderr, "crownhold sandbox: no scenario '%s' (crownhold sandbox --list names them)\n", o.scenario.c_str());
    return 2;
  }
  auto runtime = makeRuntime(hooks);
  installExitSignals();
  GameLoop loop(o, hooks, runtime);
  // Must come before run(), which looks at the catalog to choose between a scenario and a scene.
  loop.setSandbox(catalog);
  return loop.run();
}

}  // namespace

int runMain(int argc, char** argv, const GameHooks& hooks) {
  int exitCode = 0;
  auto parsed = parseOptions(argc, argv, exitCode);
  if (!parsed) return exitCode;
  Options o = *parsed;

  // Has to stay above openStore: a sandbox run must not open the player's save.
  if (o.command == Options::Command::Sandbox) return runSandbox(o, hooks);
  auto store = openStore(o);
  switch (o.command) {
    case Options::Command::ShowProgress:
      return showProgress(*store);
    case Options::Command::SetKey:
      return setKey(*store, o, hooks);
    case Options::Command::NewGame:
      return newGame(*store);
    // Play leaves the switch to start the game below; Sandbox has already returned above.
    case Options::Command::Play:
    case Options::Command::Sandbox:
      break;
  }

  auto runtime = makeRuntime(hooks);
  // The store must be provided before the GameLoop is built, because its constructor takes its
  // reference from the runtime's PreferenceStore service and keeps it for the whole run.
  runtime->provide(store);
  // Analytics events go beside the saved progress; the scene's start-up component starts the
  // service there.
  runtime->service<Analytics>().setSaveDirectory(store->directory());
  // The loop polls for the signal at the top of each frame and leaves normally, so Ctrl-C still
  // reaches the final flush.
  installExitSignals();
  GameLoop loop(o, hooks, runtime);
  return loop.run();
}

}  // namespace ch
