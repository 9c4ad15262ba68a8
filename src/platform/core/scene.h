#pragma once
// The running scene: its objects, the frame loop, time, the random source, delayed calls,
// timed sequences and the engine systems.
//
// One frame, in order:
//   0. systems' frameBegin() (input is sampled here);
//   1. pending starts;
//   2. as many physics steps of 0.02 s as the elapsed time owes (at most maxPhysicsSteps),
//      each: components' physicsStep(), then systems' physicsStep() (simulation + reports),
//      then sequences waiting for a physics step;
//   3. components' frameStep(), then systems' frameStep();
//   4. sequences waiting for the next frame or for elapsed seconds resume;
//   5. due delayed calls;
//   6. components' lateFrameStep(), then systems' lateFrameStep();
//   (drawing is the runner's, after step()).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/debug_marks.h"
#include "platform/core/engine_system.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace ch {

class Component;
class Camera;
class FrameProfiler;
class Runtime;

class Scene {
 public:
  // A scene on `runtime` (its types, tags, store and services); without one, on a runtime
  // of its own that knows no component names and keeps its progress in memory.
  explicit Scene(uint64_t seed = 1, std::shared_ptr<Runtime> runtime = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // ---- the run this scene belongs to ----
  Runtime& runtime() const { return *runtime_; }
  const std::shared_ptr<Runtime>& sharedRuntime() const { return runtime_; }
  // Tags: the runtime's, and those the scene's own files declared.
  void declareTag(const std::string& tag);
  bool knowsTag(const std::string& tag) const;

  // ---- objects ----
  SceneObject* createObject(const std::string& name, SceneObject* parent = nullptr);
  // Removes an object and its descendants at once: their components are deactivated first,
  // then the object leaves the hierarchy, its delayed calls and sequences are dropped, handles
  // to it read as empty and the plain reference fields of every other component that lead
  // into it are emptied.  Safe at any time, also during play and from a handler of the object
  // itself: while a frame runs, the memory is freed only once the frame is over.  Not from
  // inside forEachObject().
  void destroyObject(SceneObject& object);
  // The live object or component of an id (what handles resolve); null once it is gone.
  SceneObject* objectById(uint64_t id) const {
    return id < objectSlots_.size() ? objectSlots_[static_cast<size_t>(id)] : nullptr;
  }
  const std::vector<SceneObject*>& roots() const { return roots_; }
  // "A/B/C" from the roots; nullptr when there is none.
  SceneObject* findPath(const std::string& path) const;
  // The first object of that name anywhere (depth first over roots).
  SceneObject* findByName(const std::string& name) const;
  std::vector<SceneObject*> findWithTag(const std::string& tag) const;  // active objects only
  SceneObject* findWithTagFirst(const std::string& tag) const;
  // Every object carrying `tag`, active or not, in the order they took it: an index kept as
  // tags are set, for questions asked often ("is any enemy near?") that need no scene walk.
  const std::vector<SceneObject*>& objectsTagged(const std::string& tag) const;
  size_t objectCount() const { return objects_.size(); }
  void forEachObject(const std::function<void(SceneObject&)>& fn) const;
  Camera* mainCamera() const;

  // While building (a scene file loading), activations wait for endBuild().
  void beginBuild();
  void endBuild();
  bool building() const { return building_ > 0; }

  // ---- loop ----
  // Runs one frame of `frameSeconds` (unscaled).  While the runtime's time control is paused
  // the frame is a paused one: input is sampled and the interface stays live, and nothing
  // else runs (platform/core/time_control.h).
  void step(double frameSeconds);
  // Runs frames of 1/60 s for `seconds`.
  void run(double seconds, double frameSeconds = 1.0 / 60.0);
  void runFrames(int frames, double frameSeconds = 1.0 / 60.0);

  // ---- time ----
  float deltaTime() const { return deltaTime_; }  // the physics step inside physics steps
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  uint64_t frameCount() const { return frame_; }
  float timeScale = 1.f;
  float fixedDeltaTime = 0.02f;
  int maxPhysicsSteps = 8;
  bool inPhysicsStep() const { return inPhysics_; }

  Random& random() { return random_; }
  // Recent ray casts and particle hits, while the developer windows ask for them.
  DebugMarks& debugMarks() { return debugMarks_; }

  // ---- systems ----
  template <class S>
  S& system() {
    auto it = systems_.find(typeid(S));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    addSystem(typeid(S), std::move(s));
    return ref;
  }
  template <class S>
  S* findSystem() const {
    auto it = systems_.find(typeid(S));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  void notifySceneLoaded();

  // ---- screen (headless default 1280 x 720) ----
  int screenWidth = 1280;
  int screenHeight = 720;
  // Pixels per inch of the screen, 0 while unknown (a headless run, a display that does not
  // say): then a desktop monitor's is assumed.  Sizes meant in millimetres (a thumb's button)
  // go through it.
  float screenDpi = 0.f;
  static constexpr float kAssumedDpi = 96.f;
  float pixelsPerMillimetre() const { return (screenDpi > 0.f ? screenDpi : kAssumedDpi) / 25.4f; }
  // What the renderer drew for the last frame (a headless run draws nothing): every pass's
  // draw calls and triangles, the interface's included.
  struct DrawStats {
    int drawCalls = 0;
    long long triangles = 0;
  };
  std::optional<DrawStats> lastDrawn;

  // ---- scene switching: the runner replaces the scene after the frame ----
  void requestSceneLoad(int index) { pendingSceneIndex_ = index; }
  int pendingSceneLoad() const { return pendingSceneIndex_; }
  void clearPendingSceneLoad() { pendingSceneIndex_ = -1; }
  int buildIndex = -1;     // of the loaded scene, when it came from the build list
  std::string sourceFile;  // the scene file it came from

  // Hash of every object's world placement and active flag, in hierarchy order.
  uint64_t placementHash() const;
  // Bumped by every move of any object: equal readings mean nothing has moved in between.
  uint64_t placementClock() const { return placementClock_; }
  // True while the scene is being destroyed: deactivation handlers run then too, and must not
  // treat the end of the run as something that happened in play.
  bool tearingDown() const { return tearingDown_; }

  // ---- used by components ----
  void scheduleCall(Component& c, const std::string& method, float delay, float repeat);
  void cancelCalls(Component& c, const std::string* method);
  bool hasCall(const Component& c, const std::string& method) const;
  SequenceStart startSequence(Component& c, Sequence seq, const std::string& name);
  void stopSequences(Component& c, const std::string* name);
  int sequenceCount(const Component& c) const;
  // What the developer windows show of a component: its pending delayed calls (method,
  // seconds of game time left, repeat) and its running sequences (name, or "" when unnamed).
  struct PendingCall {
    std::string method;
    double dueIn = 0;
    float repeat = 0;
  };
  std::vector<PendingCall> callsOf(const Component& c) const;
  std::vector<std::string> sequencesOf(const Component& c) const;
  Component* componentById(uint64_t id) const {
    return id < componentSlots_.size() ? componentSlots_[static_cast<size_t>(id)] : nullptr;
  }

 private:
  friend class SceneObject;
  friend class Component;
  struct DelayedCall {
    uint64_t owner;
    std::string method;
    double due;
    float repeat;
    uint64_t order;
  };
  struct Running {
    uint64_t owner;
    std::string name;
    Sequence seq;
    double resumeAt = 0;
    uint64_t resumeFrame = 0;
    bool alive = true;
  };

  void pausedStep(double frameSeconds, FrameProfiler* profiler);
  void addSystem(std::type_index t, std::unique_ptr<EngineSystem> s);
  void registerComponent(Component& c);
  void unregisterComponent(Component& c);
  void componentActivated(Component& c);
  void componentDeactivated(Component& c, bool objectWentInactive);
  void ensureStarted(Component& c);
  void flushStarts();
  void compactLive();
  void arm(Running& r);
  void resumeSequences(bool physicsPhase);
  void runDelayedCalls();
  template <class Fn>
  void forEachLive(Fn&& fn);

  std::shared_ptr<Runtime> runtime_;  // first in, last out: everything below may use it
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  // By id; ids are never reused, so an entry stays null once its owner is gone.
  std::vector<SceneObject*> objectSlots_{nullptr};
  std::vector<Component*> componentSlots_{nullptr};
  // Removed during a frame, freed when it ends (a handler may still be running on them).
  std::vector<std::unique_ptr<SceneObject>> graveyard_;
  int stepping_ = 0;
  void freeRemoved();
  std::vector<Component*> live_;
  std::vector<Camera*> cameras_;  // active ones, in activation order
  bool liveDirty_ = false;
  std::vector<uint64_t> pendingStarts_;
  std::vector<DelayedCall> calls_;
  std::vector<std::unique_ptr<Running>> sequences_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemOrder_;
  uint64_t nextComponentId_ = 1;
  uint64_t nextCallOrder_ = 1;
  int building_ = 0;
  bool tearingDown_ = false;
  bool inPhysics_ = false;
  double accumulator_ = 0;
  double time_ = 0, unscaledTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  uint64_t frame_ = 0;
  int pendingSceneIndex_ = -1;
  uint64_t placementClock_ = 1;  // SceneObject::placementVersion() values come from here
  Random random_;
  DebugMarks debugMarks_;
  std::unordered_set<std::string> ownTags_;
  std::unordered_map<std::string, std::vector<SceneObject*>> tagged_;  // "Untagged" not kept
};

}  // namespace ch
