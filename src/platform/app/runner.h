#pragma once
// The runner: command line, saved progress, scene loading, and the windowed or headless loop.
#include <functional>
#include <optional>
#include <string>

namespace ch {

class ComponentRegistry;
class Scene;

// What the game itself tells the runner (the platform knows no game keys or types).
struct GameHooks {
  // Adds the game's component types and tags (after the platform's own).
  std::function<void(ComponentRegistry&)> registerTypes;
  // The type of a saved key: true for a real, false for an integer, nullopt for a key the game does not use.
  std::function<std::optional<bool>(const std::string& key)> keyIsReal;
  // A few words on the state of play for the headless progress line.
  std::function<std::string(Scene&)> status;
};

int runMain(int argc, char** argv, const GameHooks& hooks);

}  // namespace ch
