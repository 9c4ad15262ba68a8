// The developer windows.
//
// Index
//   1. set-up, keys, time
//   2. the frame: debug lines, the windows in turn
//   3. scene tree and inspector (fields, delayed calls, sequences, animator)
//   4. time controls and debug layers
//   5. saved progress and the new game
//   6. frame-time graph
//   7. input recorder, replay and the player bot
//   8. the sandbox
#include "platform/debug/dev_tools.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>

#include "platform/anim/animator.h"
#include "platform/anim/animator_definition.h"
#include "platform/core/component.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time_control.h"
#include "platform/debug/field_editor.h"
#include "platform/debug/sandbox_catalog.h"
#include "platform/input/device_input_source.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"
#include "platform/input/replay_input_source.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/saved_value_text.h"

namespace ch {

namespace {

// A recording played back from now on: its first recorded frame lands on the next frame.
class ShiftedReplay : public InputSource {
 public:
  ShiftedReplay(const std::string& file, uint64_t startFrame) : replay_(file), start_(startFrame) {}
  InputState sample(uint64_t frame, double time) override {
    // Recorded frames count from 1 here. Started at scene frame 501, frame 501 asks the recording
    // for 1 and 502 for 2; a frame before the start asks for 0.
    return replay_.sample(frame >= start_ ? frame - start_ + 1 : 0, time);
  }
  uint64_t length() const { return replay_.lastFrame(); }

 private:
  ReplayInputSource replay_;
  uint64_t start_;
};

// Indexed by FramePart, so the order has to follow that enum: frameWindow() uses one index for the
// colour, the measured seconds and framePartName().
const ImU32 kPartColours[kFramePartCount] = {
    IM_COL32(80, 200, 255, 255),   // physics
    IM_COL32(60, 120, 255, 255),   // navigation
    IM_COL32(255, 200, 60, 255),   // animation
    IM_COL32(255, 110, 200, 255),  // particles
    IM_COL32(110, 230, 110, 255),  // components
    IM_COL32(200, 160, 255, 255),  // interface
    IM_COL32(170, 170, 170, 255),  // input
    IM_COL32(255, 120, 70, 255),   // drawing
    IM_COL32(120, 120, 120, 255),  // other
};

}  // namespace

// ============================================================ 1. set-up, keys, time

DevTools::DevTools(std::shared_ptr<Runtime> runtime, Options options)
    : runtime_(std::move(runtime)), options_(std::move(options)), layers_(platformDebugLayers()) {
  // The game's layers follow the engine's. showLayer() takes the first layer of a name, so an
  // extra layer that repeats an engine name could not be reached through it.
  for (auto& l : options_.extraLayers) layers_.push_back(l);
}

DevTools::~DevTools() {
  // The runtime is shared and may outlive these windows, so it must not keep a pointer to the
  // profiler that dies with them. A profiler that someone else has set since is left in place.
  if (runtime_ && runtime_->profiler() == &profiler_) runtime_->setProfiler(nullptr);
}

void DevTools::setOpen(bool open) {
  open_ = open;
  // Measured only while shown: closed, a frame costs what it did without the windows.
  runtime_->setProfiler(open ? &profiler_ : nullptr);
  // Old frames are dropped, so the graph does not join times from before and after the windows
  // were closed.
  if (!open) profiler_.clear();
}

void DevTools::keyPressed(const std::string& key) {
  TimeControl& time = runtime_->timeControl();
  if (key == "F1") {
    setOpen(!open_);
  } else if (key == "F2") {
    // Only the developer's own hold is switched. If the menu holds the game as well, F2 lets go of
    // one reason and the game stays paused.
    if (time.pausedBy(TimeControl::kDeveloper)) time.resume(TimeControl::kDeveloper);
    else time.pause(TimeControl::kDeveloper);
  } else if (key == "F3") {
    time.stepOneFrame();
  }
}

// Edit boxes keep what is being typed; the others show the live value each frame.  True
// when Enter was pressed in it, with the text in `out`.
bool DevTools::editLine(const std::string& id, const std::string& live, std::string& out, float width) {
  // Boxes are kept by id from frame to frame, because the text being typed has to outlive the
  // call. Two boxes with the same id would share their text, so callers build ids from the object
  // path or the saved key.
  EditBox& box = boxes_[id];
  if (!box.editing) std::snprintf(box.text, sizeof box.text, "%s", live.c_str());
  ImGui::SetNextItemWidth(width);
  bool entered = ImGui::InputText(("##" + id).c_str(), box.text, sizeof box.text, ImGuiInputTextFlags_EnterReturnsTrue);
  // IsItemActive() speaks of the item drawn last, so this has to follow InputText directly.
  // Leaving the box without Enter ends the editing, and the next frame writes the live value over
  // what was typed. After Enter the same happens, so a refused text does not linger in the box.
  box.editing = ImGui::IsItemActive() && !entered;
  if (entered) out = box.text;
  return entered;
}

bool DevTools::showLayer(const std::string& name, bool on) {
  for (auto& l : layers_)
    if (l.name == name) {
      l.on = on;
      return true;
    }
  return false;
}

// ============================================================ 2. the frame

void DevTools::attach(Scene& scene) {
  if (attached_ != &scene) {
    // A new scene: the recorder and replay were the old scene's input.
    recorder_.reset();
    replay_.reset();
    attached_ = &scene;
  }
  // Marks are recorded only while a layer that draws them is on. Both layers share one switch, so
  // the marks are cleared only when neither is on, and a layer turned on after that starts with
  // fresh marks.
  bool marks = false;
  for (auto& l : layers_)
    if (l.on && (l.name == "ray casts" || l.name == "particle hits")) marks = true;
  scene.debugMarks().enabled = marks;
  if (!marks) scene.debugMarks().clear();
  if (replay_ && scene.frameCount() >= replayEnds_) finishReplay(scene);
}

bool DevTools::active() const {
  // A layer that is on counts even with the windows closed, since drawOverlay() draws the debug
  // lines before it looks at open_.
  return open_ || std::any_of(layers_.begin(), layers_.end(), [](const DebugLayer& l) { return l.on; });
}

void DevTools::drawOverlay(Scene& scene, int width, int height) {
  drawn_.clear();
  // Comes before the lines are gathered, so that marks are switched or cleared for the layers as
  // they stand now, and a replay that has run out gives the input back even while the windows are
  // closed.
  attach(scene);
  drawDebugLines(scene, width, height);
  if (!open_) return;
  sceneWindow(scene);
  inspectorWindow(scene);
  timeWindow(scene);
  layersWindow();
  progressWindow();
  frameWindow();
  inputWindow(scene);
  // Stays last: picking a scenario replaces the scene, which the windows above take by reference.
  sandboxWindow();
}

void DevTools::drawDebugLines(Scene& scene, int width, int height) {
  lines_.clear();
  gatherDebugLines(scene, layers_, lines_);
  // The background list lies behind the ImGui windows, so the lines cover the game but not the
  // tools. The colours need no conversion, as DebugLines packs them the way ImGui does.
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  Vec2 a, b;
  for (const auto& l : lines_.lines())
    if (projectSegment(scene, l.a, l.b, width, height, a, b)) dl.AddLine(ImVec2(a.x, a.y), ImVec2(b.x, b.y), l.color, 1.5f);
}

// ============================================================ 3. scene tree and inspector

void DevTools::sceneWindow(Scene& scene) {
  // FirstUseEver makes these the starting place and size only; once ImGui has a remembered layout
  // for the window, that one holds. The other windows do the same.
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(300, 420), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Scene")) {
    drawn_.push_back("Scene");
    ImGui::Text("%s: %zu objects", scene.sourceFile.empty() ? "scene" : scene.sourceFile.c_str(), scene.objectCount());
    ImGui::Separator();
    for (SceneObject* root : std::vector<SceneObject*>(scene.roots())) objectNode(scene, *root);
  }
  // ImGui wants End() after each Begin(), even one that returned false for a collapsed window.
  // TreePop() and EndTable() differ: they are called only when their opening call returned true.
  ImGui::End();
}

// Draws one object and, when its node is open, its children by calling itself. The full path is
// the node's ImGui id and the name only its label, so equal names under different parents open and
// close separately.
void DevTools::objectNode(Scene& scene, SceneObject& object) {
  const std::string path = object.path();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (path == selected_) flags |= ImGuiTreeNodeFlags_Selected;
  if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
  bool open = ImGui::TreeNodeEx(path.c_str(), flags, "%s", object.name().c_str());
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  // The selection is kept as a path, not a pointer, so destroying the object leaves nothing
  // dangling; inspectorWindow() looks the path up again each frame and says so when it finds
  // nothing.
  if (ImGui::IsItemClicked()) selected_ = path;
  if (open) {
    for (SceneObject* child : std::vector<SceneObject*>(object.children())) objectNode(scene, *child);
    ImGui::TreePop();
  }
}

void DevTools::inspectorWindow(Scene& scene) {
  ImGui::SetNextWindowPos(ImVec2(320, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(380, 520), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Inspector")) {
    drawn_.push_back("Inspector");
    SceneObject* o = selected_.empty() ? nullptr : scene.findPath(selected_);
    if (!o) {
      ImGui::TextUnformatted(selected_.empty() ? "Select an object in the scene tree." : "The selected object is gone.");
    } else {
      bool active = o->activeSelf();
      if (ImGui::Checkbox("active", &active)) o->setActive(active);
      ImGui::SameLine();
      ImGui::Text("tag %s, layer %d", o->tag().c_str(), o->layer());
      Vec3 p = o->position();
      ImGui::Text("at %.2f, %.2f, %.2f", p.x, p.y, p.z);
      if (!editError_.empty()) ImGui::TextColored(ImVec4(1.f, 0.4f, 0.4f, 1.f), "%s", editError_.c_str());
      int index = 0;
      for (const auto& owned : o->components()) {
        Component& c = *owned;
        // The index tells apart two components of one type on the same object. The id also starts
        // the edit box keys, as in "Root/Door#1/speed", so selecting another object does not bring
        // up text typed for this one.
        const std::string id = selected_ + "#" + std::to_string(index++);
        ImGui::PushID(id.c_str());
        if (ImGui::CollapsingHeader(c.typeName().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
          bool enabled = c.enabled();
          if (ImGui::Checkbox("enabled", &enabled)) c.setEnabled(enabled);
          for (const FieldRow& row : fieldRows(c)) {
            ImGui::TextUnformatted(row.name.c_str());
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", row.typeName.c_str());
            ImGui::SameLine(150);
            if (!row.editable) {
              ImGui::TextDisabled("(set in the scene file)");
              continue;
            }
            std::string typed;
            // The result replaces the last message whatever it is, so an edit that comes back with
            // an empty text also takes an older error off the window.
            if (editLine(id + "/" + row.name, row.value, typed)) editError_ = editField(scene, c, row.name, typed);
          }
          for (const auto& call : scene.callsOf(c))
            ImGui::BulletText("delayed call %s in %.2f s%s", call.method.c_str(), call.dueIn,
                              call.repeat > 0 ? (", every " + std::to_string(call.repeat) + " s").c_str() : "");
          for (const auto& name : scene.sequencesOf(c))
            ImGui::BulletText("sequence %s", name.empty() ? "(unnamed)" : name.c_str());
          // The cast gives null for other kinds of component, and an animator without a definition
          // has no layer names or parameters to list, so both end here.
          if (auto* anim = dynamic_cast<Animator*>(&c); anim && anim->definition()) {
            const AnimatorDefinition& def = *anim->definition();
            for (int l = 0; l < anim->layerCount(); ++l)
              ImGui::BulletText("layer %s: %s (%.2f)%s, weight %.2f", def.layers()[static_cast<size_t>(l)].name.c_str(),
                                anim->currentState(l).c_str(), anim->normalizedTime(l), anim->inTransition(l) ? " blending" : "",
                                anim->getLayerWeight(l));
            for (const auto& par : def.parameters()) {
              // The definition supplies the name and type, the animator the live value; the type
              // decides which getter may be asked. A new parameter type needs its own case, or it
              // is not listed.
              switch (par.type) {
                case AnimatorDefinition::ParamType::Bool:
                  ImGui::BulletText("%s = %s", par.name.c_str(), anim->getBool(par.name) ? "true" : "false");
                  break;
                case AnimatorDefinition::ParamType::Float:
                  ImGui::BulletText("%s = %.3f", par.name.c_str(), anim->getFloat(par.name));
                  break;
                case AnimatorDefinition::ParamType::Int:
                  ImGui::BulletText("%s = %d", par.name.c_str(), anim->getInteger(par.name));
                  break;
                case AnimatorDefinition::ParamType::Trigger:
                  ImGui::BulletText("%s (trigger)%s", par.name.c_str(), anim->getTrigger(par.name) ? " set" : "");
                  break;
              }
            }
          }
        }
        ImGui::PopID();
      }
    }
  }
  ImGui::End();
}

// ============================================================ 4. time controls and debug layers

void DevTools::timeWindow(Scene& scene) {
  TimeControl& time = runtime_->timeControl();
  ImGui::SetNextWindowPos(ImVec2(710, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(260, 120), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Time")) {
    drawn_.push_back("Time");
    // The label follows the developer's hold, not whether the game is paused: with only the menu
    // holding it, the button reads Pause. The reasons listed at the foot of the window show who
    // else holds the time.
    bool mine = time.pausedBy(TimeControl::kDeveloper);
    if (ImGui::Button(mine ? "Resume (F2)" : "Pause (F2)"))
      mine ? time.resume(TimeControl::kDeveloper) : time.pause(TimeControl::kDeveloper);
    ImGui::SameLine();
    if (ImGui::Button("One frame (F3)")) time.stepOneFrame();
    for (float s : {0.25f, 1.f, 4.f}) {
      char label[16];
      std::snprintf(label, sizeof label, "x%g", static_cast<double>(s));
      // Exact comparison works because 0.25, 1 and 4 have exact float values and setTimeScale()
      // stores what it is given. At another scale, say 2, no button is lit.
      if (ImGui::RadioButton(label, time.timeScale() == s)) time.setTimeScale(s);
      ImGui::SameLine();
    }
    ImGui::NewLine();
    std::string reasons;
    for (const auto& r : time.pauseReasons()) reasons += (reasons.empty() ? "" : ", ") + r;
    ImGui::Text("game time %.2f s, frame %llu%s%s", scene.time(), static_cast<unsigned long long>(scene.frameCount()),
                reasons.empty() ? "" : ", paused by ", reasons.c_str());
  }
  ImGui::End();
}

void DevTools::layersWindow() {
  ImGui::SetNextWindowPos(ImVec2(710, 140), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(260, 260), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Debug drawing")) {
    drawn_.push_back("Debug drawing");
    // The checkbox writes straight into the layer. This frame's lines are already gathered by now,
    // so a change shows from the next frame on, and the count below belongs to the layers as they
    // were.
    for (auto& l : layers_) ImGui::Checkbox(l.name.c_str(), &l.on);
    ImGui::Text("%zu lines", lines_.lines().size());
  }
  ImGui::End();
}

// ============================================================ 5. saved progress and the new game

std::string DevTools::setSavedValue(const std::string& key, const std::string& text) {
  // Whether the key holds a real number decides how the text is parsed. The game's answer comes
  // first; when it has none, the type already stored counts. A key known to neither is refused, so
  // a misspelt key does not become a new entry.
  std::optional<bool> isReal = options_.keyIsReal ? options_.keyIsReal(key) : std::nullopt;
  PreferenceStore& store = runtime_->service<PreferenceStore>();
  if (!isReal) {
    // Without the game's list of keys, a key the store holds keeps its own type.
    auto entries = store.entries();
    auto it = std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e.first == key; });
    if (it == entries.end()) return "'" + key + "' is not a key of the saved progress";
    isReal = std::holds_alternative<float>(it->second);
  }
  std::string why;
  std::optional<PreferenceStore::Value> v = parseSavedValue(key, *isReal, text, why);
  if (!v) return why;
  storeSavedValue(store, key, *v);
  return "";
}

void DevTools::progressWindow() {
  PreferenceStore& store = runtime_->service<PreferenceStore>();
  ImGui::SetNextWindowPos(ImVec2(980, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(290, 400), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Saved progress")) {
    drawn_.push_back("Saved progress");
    ImGui::TextWrapped("%s%s", store.filePath().empty() ? "kept in memory" : store.filePath().c_str(),
                       store.hasUnsavedChanges() ? " (changes not written yet)" : "");
    if (!savedError_.empty()) ImGui::TextColored(ImVec4(1.f, 0.4f, 0.4f, 1.f), "%s", savedError_.c_str());
    if (!confirmNewGame_) {
      if (ImGui::Button("New game...")) confirmNewGame_ = true;
    } else {
      ImGui::TextColored(ImVec4(1.f, 0.8f, 0.3f, 1.f), "Start over? The old save is kept beside it.");
      if (ImGui::Button("Yes, start a new game")) {
        confirmNewGame_ = false;
        // The game's own hook takes the place of the store's startNewRecord(), it does not run as
        // well; a game that sets it has to deal with the old save itself.
        if (options_.newGame) options_.newGame();
        else if (!store.startNewRecord()) savedError_ = "the old save could not be moved aside; nothing was changed";
      }
      ImGui::SameLine();
      if (ImGui::Button("No")) confirmNewGame_ = false;
    }
    ImGui::Separator();
    // What the store holds, then the game's keys it has not written yet (at their defaults in play).
    std::vector<std::pair<std::string, std::string>> rows;
    // The rows are copied out before they are drawn, so a value saved from an edit box further
    // down does not change the list being walked. A key without a stored value gets an empty text,
    // which also turns it grey.
    for (auto& [key, value] : store.entries()) rows.push_back({key, savedValueText(value)});
    for (const auto& key : options_.savedKeys)
      if (!store.hasKey(key)) rows.push_back({key, ""});
    for (auto& [key, text] : rows) {
      if (text.empty()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(150, 150, 150, 255));
      ImGui::TextUnformatted(key.c_str());
      if (text.empty()) ImGui::PopStyleColor();
      ImGui::SameLine(130);
      std::string typed;
      if (editLine("saved/" + key, text, typed, 130.f)) savedError_ = setSavedValue(key, typed);
    }
  }
  ImGui::End();
}

// ============================================================ 6. frame-time graph

void DevTools::frameWindow() {
  ImGui::SetNextWindowPos(ImVec2(10, 440), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(460, 250), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Frame time")) {
    drawn_.push_back("Frame time");
    const size_t n = profiler_.size();
    // Starting from a 60th of a second keeps the 60 frames line inside the graph and the divisions
    // below away from zero when no frame has been measured or all were short.
    double longest = 1.0 / 60.0;
    for (size_t i = 0; i < n; ++i) longest = std::max(longest, FrameProfiler::total(profiler_.frame(i)));
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float w = std::max(100.f, ImGui::GetContentRegionAvail().x), h = 110.f;
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    dl.AddRectFilled(origin, ImVec2(origin.x + w, origin.y + h), IM_COL32(20, 20, 25, 255));
    // The width comes from the capacity, not from the frames held, so bars keep their size while
    // the history fills up from the left.
    const float barW = w / static_cast<float>(profiler_.capacity());
    for (size_t i = 0; i < n; ++i) {
      const auto& f = profiler_.frame(i);
      // Stacks the parts of one frame upwards from the bottom edge; screen y grows downwards, so y
      // shrinks by each part's height. With a longest frame of 1/30 s, a frame of 1/60 s is 55 of
      // the 110 pixels high.
      float y = origin.y + h;
      const float x = origin.x + barW * static_cast<float>(i);
      for (size_t p = 0; p < kFramePartCount; ++p) {
        const float bh = static_cast<float>(f[p] / longest) * h;
        if (bh <= 0.f) continue;
        dl.AddRectFilled(ImVec2(x, y - bh), ImVec2(x + std::max(1.f, barW), y), kPartColours[p]);
        y -= bh;
      }
    }
    // The 60 frames a second line.
    const float y60 = origin.y + h - static_cast<float>((1.0 / 60.0) / longest) * h;
    dl.AddLine(ImVec2(origin.x, y60), ImVec2(origin.x + w, y60), IM_COL32(255, 255, 255, 90));
    // Drawing through the draw list does not move ImGui's cursor; without this the text would be
    // laid over the graph.
    ImGui::Dummy(ImVec2(w, h));
    const FrameProfiler::Seconds sum = profiler_.sum();
    const double all = FrameProfiler::total(sum);
    ImGui::Text("%zu frames, %.2f ms a frame (peak %.2f ms)", n, n ? all / static_cast<double>(n) * 1000.0 : 0.0,
                longest * 1000.0);
    if (ImGui::BeginTable("shares", 3)) {
      for (size_t p = 0; p < kFramePartCount; ++p) {
        ImGui::TableNextColumn();
        ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(kPartColours[p]), "%s", framePartName(static_cast<FramePart>(p)));
        ImGui::TableNextColumn();
        ImGui::Text("%.3f ms", n ? sum[p] / static_cast<double>(n) * 1000.0 : 0.0);
        ImGui::TableNextColumn();
        ImGui::Text("%.0f %%", all > 0 ? sum[p] / all * 100.0 : 0.0);
      }
      ImGui::EndTable();
    }
  }
  ImGui::End();
}

// ============================================================ 7. input recorder, replay and the bot

void DevTools::startRecording(Scene& scene) {
  // The device source has to be back before recording starts, or the new recording would take down
  // the replayed input.
  if (replay_) finishReplay(scene);
  try {
    recorder_ = std::make_shared<InputRecorder>(options_.recordingFile);
    scene.system<Input>().setRecorder(recorder_);
    inputStatus_ = "recording to " + options_.recordingFile;
  } catch (const std::exception& e) {
    inputStatus_ = e.what();
  }
}

void DevTools::stopRecording(Scene& scene) {
  if (!recorder_) return;
  scene.system<Input>().setRecorder(nullptr);
  // The line count is read before the reset below, which lets go of the recorder.
  inputStatus_ = "recorded " + std::to_string(recorder_->linesWritten()) + " lines to " + options_.recordingFile;
  recorder_.reset();
}

void DevTools::replay(Scene& scene) {
  // The recorder and the replay use the same file, so the recorder is let go before the file is
  // opened for reading.
  stopRecording(scene);
  try {
    // Built before anything is changed: if the recording cannot be read, the exception leaves the
    // current source and a replay already running as they were, and the status shows why.
    auto shifted = std::make_shared<ShiftedReplay>(options_.recordingFile, scene.frameCount() + 1);
    Input& input = scene.system<Input>();
    // While a replay is running, input.source() is that replay. Saving it here would make
    // finishReplay() go back to the old recording instead of the devices.
    if (!replay_) deviceSource_ = input.source();
    // With 500 frames done and a recording of 100, playback starts at frame 501 and its last frame
    // lands on 600; attach() hands the input back once the frame count reaches 601.
    replayEnds_ = scene.frameCount() + shifted->length() + 1;
    replay_ = shifted;
    input.setSource(replay_);
    inputStatus_ = "replaying " + options_.recordingFile;
  } catch (const std::exception& e) {
    inputStatus_ = e.what();
  }
}

void DevTools::finishReplay(Scene& scene) {
  // Needs the source that replay() put aside, so it is called only while replay_ is set.
  scene.system<Input>().setSource(deviceSource_);
  replay_.reset();
  deviceSource_.reset();
  inputStatus_ = "replay finished";
}

void DevTools::inputWindow(Scene& scene) {
  ImGui::SetNextWindowPos(ImVec2(480, 540), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(330, 150), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Input")) {
    drawn_.push_back("Input");
    if (!recording()) {
      if (ImGui::Button("Record")) startRecording(scene);
    } else if (ImGui::Button("Stop")) {
      stopRecording(scene);
    }
    ImGui::SameLine();
    if (ImGui::Button("Replay")) replay(scene);
    if (!inputStatus_.empty()) ImGui::TextWrapped("%s", inputStatus_.c_str());
    // Both hooks are needed, one to read the state and one to change it; a game without a bot sets
    // neither and sees no checkbox.
    if (options_.botPlaying && options_.setBotPlaying) {
      ImGui::Separator();
      bool playing = options_.botPlaying();
      if (ImGui::Checkbox("the player bot plays", &playing)) options_.setBotPlaying(playing);
      if (playing && options_.botGoal) ImGui::TextWrapped("goal: %s", options_.botGoal().c_str());
    }
  }
  ImGui::End();
}

// ============================================================ 8. the sandbox

void DevTools::sandboxWindow() {
  // A game without scenarios, or without a way to load them, gets no sandbox window.
  if (!options_.sandbox || !options_.loadScenario) return;
  TimeControl& time = runtime_->timeControl();
  ImGui::SetNextWindowPos(ImVec2(980, 420), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(290, 290), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Sandbox")) {
    drawn_.push_back("Sandbox");
    const std::string current = options_.currentScenario ? options_.currentScenario() : "";
    bool mine = time.pausedBy(TimeControl::kDeveloper);
    if (ImGui::Button(mine ? "Run" : "Pause")) mine ? time.resume(TimeControl::kDeveloper) : time.pause(TimeControl::kDeveloper);
    ImGui::SameLine();
    if (ImGui::Button("Step")) time.stepOneFrame();
    ImGui::SameLine();
    std::string load;
    // The button is the left operand, so it is drawn even when no scenario is loaded; clicking it
    // then does nothing.
    if (ImGui::Button("Restart") && !current.empty()) load = current;
    ImGui::Separator();
    std::string category;
    bool open = false;
    // A new heading starts wherever the category differs from the scenario before, so the
    // catalogue has to list the scenarios of a category together; A, B, A would give two headings
    // for A.
    for (const auto& s : options_.sandbox->scenarios()) {
      if (s.category != category) {
        // Closes the previous category only if its node was open, which keeps TreePop() paired
        // with TreeNodeEx(). The last category has no successor and is closed after the loop.
        if (open) ImGui::TreePop();
        category = s.category;
        open = ImGui::TreeNodeEx(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
      }
      if (!open) continue;
      if (ImGui::Selectable(s.name.c_str(), s.id() == current)) load = s.id();
      if (ImGui::IsItemHovered() && !s.about.empty()) ImGui::SetTooltip("%s", s.about.c_str());
    }
    if (open) ImGui::TreePop();
    // After the list: loading replaces the scene the windows are drawing.
    if (!load.empty()) options_.loadScenario(load);
  }
  ImGui::End();
}

}  // namespace ch
