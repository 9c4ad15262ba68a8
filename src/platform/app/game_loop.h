#pragma once
// The frame loop around a scene: loading by file or build index, input, drawing, the saved
// progress's writes, scene switching, and the headless progress lines.
#include <chrono>
#include <memory>
#include <string>

#include "platform/app/app_lifecycle.h"
#include "platform/app/frame_pacer.h"
#include "platform/app/options.h"
#include "platform/app/runner.h"

namespace ch {

class Scene;
class Runtime;
class PreferenceStore;
class Renderer;
class InputSource;
class InputRecorder;
class DevTools;
class SandboxCatalog;

class GameLoop {
 public:
  // Plays scenes on `runtime`, whose preference store is the run's saved progress.
  GameLoop(const Options& options, const GameHooks& hooks, std::shared_ptr<Runtime> runtime);
  ~GameLoop();
  // Plays the sandbox's scenarios instead of a scene (`crownhold sandbox`), starting with
  // the one Options::scenario names (else the first).
  void setSandbox(std::shared_ptr<SandboxCatalog> catalog) { sandbox_ = std::move(catalog); }
  // Runs until the frame or time limit, a quit request or Ctrl-C; the exit code.
  int run();
  // Windowed runs: frames shown, and seconds from the first frame shown to the last.
  uint64_t framesShown() const { return shown_; }
  double showingSeconds() const { return showingSeconds_; }

 private:
  bool load(const std::string& file, int buildIndex);
  bool openRenderer();
  bool openInput();
  void openDevTools();
  bool loadScenario(const std::string& id);
  bool attachScene(std::unique_ptr<Scene> next);
  // Pixels per inch of the screen: --dpi, else what the display says (0: unknown).
  float screenDpi() const;
  bool openSound();
  uint64_t worldHash() const;
  void printProgress(double wallSeconds);
  void printSummary(double wallSeconds);

  Options options_;
  GameHooks hooks_;
  std::shared_ptr<Runtime> runtime_;
  PreferenceStore& store_;
  std::unique_ptr<Renderer> renderer_;
  std::shared_ptr<InputSource> source_;
  std::shared_ptr<InputRecorder> recorder_;
  bool headless_ = true;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<DevTools> dev_;
  std::shared_ptr<InputSource> bot_;        // the player bot, once switched on
  std::shared_ptr<InputSource> beforeBot_;  // what fed the game before it
  bool restartAsked_ = false;               // a new game from the developer windows: load the scene again
  std::shared_ptr<SandboxCatalog> sandbox_;
  std::string scenario_;       // the sandbox scenario running
  std::string scenarioAsked_;  // the one the sandbox window asked for, loaded after the frame
  AppLifecycle lifecycle_;
  uint64_t frames_ = 0;
  FramePacer pacer_;
  uint64_t shown_ = 0;
  double showingSeconds_ = 0;
  std::chrono::steady_clock::time_point firstShown_;
};

}  // namespace ch
