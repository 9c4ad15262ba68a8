#pragma once
// The runner: command line, saved progress, scene loading, and the windowed or headless loop.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/debug/debug_layers.h"

namespace ch {

class ComponentRegistry;
class SandboxCatalog;
class InputSource;
class Scene;
struct Options;

// What the game itself tells the runner (the platform knows no game keys or types).
struct GameHooks {
  // Adds the game's component types and tags (after the platform's own).
  std::function<void(ComponentRegistry&)> registerTypes;
  // The type of a saved key: true for a real, false for an integer, nullopt for a key the game does not use.
  std::function<std::optional<bool>(const std::string& key)> keyIsReal;
  // Every key of the saved progress, in the game's order (the developer windows list them).
  std::vector<std::string> savedKeys;
  // A few words on the state of play for the headless progress line.
  std::function<std::string(Scene&)> status;
  // Debug drawing layers of the game's own (the hero's reach, the zone volume).
  std::function<std::vector<DebugLayer>()> debugLayers;
  // The game's sandbox scenarios (`crownhold sandbox`).
  std::function<void(SandboxCatalog&)> scenarios;
  // The player bot's input source for --bot (with --bot-log, where its events go); throws
  // std::runtime_error when it cannot be made (a log file that cannot be written).
  std::function<std::shared_ptr<InputSource>(const Options&)> makeBot;
};

int runMain(int argc, char** argv, const GameHooks& hooks);

}  // namespace ch
