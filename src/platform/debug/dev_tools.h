#pragma once
// The developer windows, drawn with Dear ImGui over the running game (`crownhold --dev`, or
// F1 in the window): the scene tree with each component's fields editable live, the debug
// drawing layers, time controls, the saved progress, the frame-time graph, the input
// recorder and the player bot's switch, and for the selected object its delayed calls,
// running sequences and animator.
//
// Keys in the window: F1 opens and closes the windows, F2 pauses and resumes game time,
// F3 runs one frame while paused.
//
// Closed, they cost the game nothing: no profiler is set, no debug marks are kept, nothing
// is gathered or drawn.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/frame_profiler.h"
#include "platform/debug/debug_layers.h"
#include "platform/render/overlay.h"

namespace ch {

class InputRecorder;
class SandboxCatalog;
class InputSource;
class Runtime;
class Scene;
class SceneObject;

class DevTools : public Overlay {
 public:
  struct Options {
    // The type of a saved key: true for a real, false for an integer, nullopt for none.
    std::function<std::optional<bool>(const std::string&)> keyIsReal;
    // Every key of the saved progress, so the window lists those not written yet too.
    std::vector<std::string> savedKeys;
    // Layers the game adds (the hero's reach, the zone volume).
    std::vector<DebugLayer> extraLayers;
    // Where the input recorder writes its recording.
    std::string recordingFile = "dev-recording.jsonl";
    // Starts a new game: the old save moved aside and the scene loaded again.  Unset: the
    // button only starts a new record in the store.
    std::function<void()> newGame;
    // The player bot: whether it plays, switching it, and what it is after now.  Unset: the
    // bot's switch is not shown.
    std::function<bool()> botPlaying;
    std::function<void(bool)> setBotPlaying;
    std::function<std::string()> botGoal;
    // The sandbox: its scenarios, loading one by id, and the one running.  Unset: no sandbox window.
    const SandboxCatalog* sandbox = nullptr;
    std::function<void(const std::string&)> loadScenario;
    std::function<std::string()> currentScenario;
  };

  DevTools(std::shared_ptr<Runtime> runtime, Options options);
  ~DevTools() override;
  DevTools(const DevTools&) = delete;
  DevTools& operator=(const DevTools&) = delete;

  void setOpen(bool open);
  bool isOpen() const { return open_; }

  // ---- Overlay ----
  void drawOverlay(Scene& scene, int width, int height) override;
  // Open, or drawing a debug layer over the game.
  bool active() const override;
  void keyPressed(const std::string& key) override;

  // ---- what the windows do, for them and for tests ----
  std::vector<DebugLayer>& layers() { return layers_; }
  // Turns the named layer on or off; false when there is none of that name.
  bool showLayer(const std::string& name, bool on);
  // The path of the object whose components the inspector shows ("" none).
  void select(const std::string& path) { selected_ = path; }
  const std::string& selected() const { return selected_; }
  FrameProfiler& profiler() { return profiler_; }
  // Sets a saved value from text, as `crownhold set` does; "" when it was set, else why not.
  std::string setSavedValue(const std::string& key, const std::string& text);
  // The input recorder: records the scene's input to Options::recordingFile, stops, and
  // plays the recording back from the next frame (then the devices again).
  void startRecording(Scene& scene);
  void stopRecording(Scene& scene);
  bool recording() const { return recorder_ != nullptr; }
  void replay(Scene& scene);
  bool replaying() const { return replay_ != nullptr; }
  // Names of the windows drawn in the last frame (for tests).
  const std::vector<std::string>& windowsDrawn() const { return drawn_; }

 private:
  void attach(Scene& scene);
  void drawDebugLines(Scene& scene, int width, int height);
  void sceneWindow(Scene& scene);
  void objectNode(Scene& scene, SceneObject& object);
  void inspectorWindow(Scene& scene);
  void timeWindow(Scene& scene);
  void layersWindow();
  void progressWindow();
  void frameWindow();
  void inputWindow(Scene& scene);
  void finishReplay(Scene& scene);
  void sandboxWindow();
  bool editLine(const std::string& id, const std::string& live, std::string& out, float width = -1.f);

  std::shared_ptr<Runtime> runtime_;
  Options options_;
  bool open_ = false;
  std::vector<DebugLayer> layers_;
  DebugLines lines_;
  FrameProfiler profiler_;
  std::string selected_;
  // The edit boxes, by "object#component/field" or "saved/key", and the last refusal.
  struct EditBox {
    char text[1024] = {};
    bool editing = false;
  };
  std::map<std::string, EditBox> boxes_;
  std::string editError_;
  std::string savedKey_, savedText_, savedError_;
  bool confirmNewGame_ = false;
  std::shared_ptr<InputRecorder> recorder_;
  std::shared_ptr<InputSource> replay_;
  std::shared_ptr<InputSource> deviceSource_;
  uint64_t replayEnds_ = 0;
  std::string inputStatus_;
  std::vector<std::string> drawn_;
  const Scene* attached_ = nullptr;
};

}  // namespace ch
