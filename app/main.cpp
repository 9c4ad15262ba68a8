// crownhold: the game's executable.  The runner does the work; the game tells it its saved keys.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "bot/player_bot.h"
#include "platform/app/options.h"

#include "game_components.h"
#include "game_debug_layers.h"
#include "game_scenarios.h"
#include "hero/cameramovement.h"
#include "platform/app/runner.h"
#include "platform/core/camera.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"
#include "progress/levelloader.h"
#include "tutorial/tutplayer.h"

namespace {
// Where the hero body stands, for whoever writes a pointer script against the kingdom.
std::string heroAt(ch::Scene& scene) {
  ch::Camera* cam = scene.mainCamera();
  auto* rig = cam ? cam->object().getComponent<cameramovement>() : nullptr;
  if (!rig || !rig->target) return "";
  char text[64];
  std::snprintf(text, sizeof text, " hero at %.2f, %.2f", rig->target->position().x, rig->target->position().z);
  return text;
}

// The tutorial's step and where its arrow points, while a tutorial runs: what the player is
// shown, for whoever writes a pointer script that follows the arrow.
std::string tutorialGoal(ch::Scene& scene) {
  std::string text;
  scene.forEachObject([&](ch::SceneObject& o) {
    auto* driver = text.empty() ? o.getComponent<tutplayer>() : nullptr;
    int step = 0;
    ch::SceneObject* goal = driver ? driver->goal(step) : nullptr;
    if (!goal) return;
    char line[80];
    std::snprintf(line, sizeof line, " tut %d goal at %.2f, %.2f", step, goal->position().x, goal->position().z);
    text = line;
  });
  return text;
}
}  // namespace

int main(int argc, char** argv) {
  ch::GameHooks hooks;
  hooks.registerTypes = registerGameComponents;
  hooks.debugLayers = gameDebugLayers;
  hooks.scenarios = registerGameScenarios;
  hooks.keyIsReal = [](const std::string& key) -> std::optional<bool> {
    for (const auto& row : LevelLoader::table())
      if (key == row.key) return row.isReal;
    return std::nullopt;
  };
  for (const auto& row : LevelLoader::table()) hooks.savedKeys.emplace_back(row.key);
  hooks.status = [](ch::Scene& scene) {
    auto& store = scene.runtime().service<ch::PreferenceStore>();
    LevelLoader rec(store);
    rec.LoadCoin();
    rec.LoadWood();
    rec.LoadRock();
    rec.Loadfish();
    rec.Loadxplevel();
    return "coin " + std::to_string(rec.coin) + " wood " + std::to_string(rec.wood) + " stone " + std::to_string(rec.rock) +
           " fish " + std::to_string(rec.fish) + " level " + std::to_string(rec.xplevel) + heroAt(scene) + tutorialGoal(scene) +
           (store.persistent() ? "" : " (progress kept in memory only)");
  };
  hooks.makeBot = [](const ch::Options& o) -> std::shared_ptr<ch::InputSource> {
    if (o.botLog.empty()) return std::make_shared<bot::PlayerBot>(&std::cout, o.botGoals);
    // The log file lives as long as the bot that writes it.
    struct LoggingBot : bot::PlayerBot {
      LoggingBot(std::unique_ptr<std::ofstream> f, bool goals) : PlayerBot(f.get(), goals), file(std::move(f)) {}
      std::unique_ptr<std::ofstream> file;
    };
    auto file = std::make_unique<std::ofstream>(o.botLog, std::ios::trunc);
    if (!*file) throw std::runtime_error("cannot write the bot log " + o.botLog);
    return std::make_shared<LoggingBot>(std::move(file), o.botGoals);
  };
  return ch::runMain(argc, argv, hooks);
}
