// Index
//   1. objects
//   2. systems
//   3. lifecycle
//   4. loop
//   5. delayed calls
//   6. sequences
#include "platform/core/scene.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace ch {

namespace {
// Slack in seconds for comparing summed times: ten additions of 0.1 give 0.9999999999999999, and
// without it a call due at 1.0 would slip by a frame.
constexpr double kTimeEpsilon = 1e-6;
}

Scene::Scene(uint64_t seed, std::shared_ptr<Runtime> runtime)
    : runtime_(runtime ? std::move(runtime) : std::make_shared<Runtime>()), random_(seed) {}

Scene::~Scene() {
  tearingDown_ = true;
  // Deactivate everything first so handlers still find the rest of the scene in place.
  for (auto* r : std::vector<SceneObject*>(roots_))
    if (r->activeInHierarchy()) r->propagateActivation(false);
  // Sequence state is released while the objects and the list itself still exist, since destroying
  // a sequence's locals may reach back into the scene.
  for (auto& s : sequences_) s->seq.reset();
  sequences_.clear();
  freeRemoved();
  objects_.clear();
  // Systems outlive the objects, so component destructors run while the systems are still there.
  systems_.clear();
}

void Scene::declareTag(const std::string& tag) {
  if (tag.empty()) throw std::invalid_argument("a tag cannot be empty");
  // A tag the runtime already knows is not stored again; a new one is known to this scene alone
  // and not to others on the same runtime.
  if (!runtime_->types().knowsTag(tag)) ownTags_.insert(tag);
}

bool Scene::knowsTag(const std::string& tag) const { return ownTags_.count(tag) || runtime_->types().knowsTag(tag); }

// ================================================================ 1. objects

SceneObject* Scene::createObject(const std::string& name, SceneObject* parent) {
  auto o = std::make_unique<SceneObject>(*this, name);
  SceneObject* raw = o.get();
  // The id is the object's index in objectSlots_. Removal blanks the slot instead of erasing it,
  // so the ids of other objects stay valid.
  raw->id_ = objectSlots_.size();
  objectSlots_.push_back(raw);
  objects_.push_back(std::move(o));
  roots_.push_back(raw);
  if (parent) raw->setParent(parent, false);
  return raw;
}

void Scene::destroyObject(SceneObject& object) {
  if (&object.scene() != this) throw std::invalid_argument("destroyObject: '" + object.path() + "' belongs to another scene");
  if (object.removed_) return;  // already on its way out (a handler of its removal asked again)
  object.removed_ = true;       // from here it cannot be switched on or given a new parent
  // Handlers run while the object still hangs in its place in the hierarchy; it is unlinked only
  // afterwards.
  if (object.activeInHierarchy()) object.propagateActivation(false);
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
  std::vector<SceneObject*> doomed;
  // Gathers the whole subtree, parents before children, because the children go with the object.
  std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
    doomed.push_back(o);
    for (auto* c : o->children_) collect(c);
  };
  collect(&object);
  std::unordered_set<const SceneObject*> gone(doomed.begin(), doomed.end());
  for (SceneObject* o : doomed) {
    o->removed_ = true;
    objectSlots_[static_cast<size_t>(o->id_)] = nullptr;
    // Delayed calls and sequences hold component ids and skip owners that are gone.
    for (auto& c : o->components_) {
      // These only mark entries as dead. The removal may come from inside a delayed call or a
      // sequence, whose lists must not shift under the running loop.
      cancelCalls(*c, nullptr);
      stopSequences(*c, nullptr);
      unregisterComponent(*c);
    }
  }
  for (SceneObject* o : doomed)
    if (auto it = tagged_.find(o->tag_); it != tagged_.end()) std::erase(it->second, o);
  // The plain pointers the rest of the scene keeps in its reference fields.
  const RemovedTest isGone = [&gone](const SceneObject* o) { return gone.count(o) != 0; };
  // The doomed components have left componentSlots_ by now, so only survivors are asked to forget
  // the removed objects.
  for (Component* c : componentSlots_)
    if (c)
      for (const FieldInfo& f : c->type().fields)
        if (f.forget) f.forget(*c, isGone);
  // Moving the pointers out leaves nulls in objects_, which the next statement sweeps out, so the
  // list is whole again before a destructor runs.
  std::vector<std::unique_ptr<SceneObject>> removed;
  for (auto& p : objects_)
    if (gone.count(p.get())) removed.push_back(std::move(p));
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  // Inside a frame, callers further up the stack may still use these objects, so they wait in
  // graveyard_ until the step ends. Outside a frame they are freed at once, and the caller's
  // reference is dead on return.
  if (stepping_ > 0) {
    for (auto& p : removed) graveyard_.push_back(std::move(p));
  } else {
    removed.clear();
  }
}

void Scene::freeRemoved() {
  // Each destructor may remove more (a component that cleans up after itself).
  while (!graveyard_.empty()) {
    // Taking the batch out first leaves graveyard_ empty and free to grow while the destructors
    // run.
    auto batch = std::move(graveyard_);
    graveyard_.clear();
    batch.clear();
  }
}

// For "A/B/C" the root must be named "A" and "B/C" is looked up below it. Root names may repeat:
// when one "A" lacks the rest of the path, the next "A" is tried.
SceneObject* Scene::findPath(const std::string& path) const {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (auto* r : roots_)
    if (r->name() == first) {
      if (slash == std::string::npos) return r;
      if (SceneObject* o = r->find(path.substr(slash + 1))) return o;
    }
  return nullptr;
}

namespace {
// Depth first, an object before its children, so the first match in hierarchy order wins; inactive
// objects are found too.
SceneObject* findNameIn(SceneObject* o, const std::string& name) {
  if (o->name() == name) return o;
  for (auto* c : o->children())
    if (auto* f = findNameIn(c, name)) return f;
  return nullptr;
}
void walk(SceneObject* o, const std::function<void(SceneObject&)>& fn) {
  fn(*o);
  // Index and size are read afresh each turn, so children that fn appends are visited as well.
  for (size_t i = 0; i < o->children().size(); ++i) walk(o->children()[i], fn);
}
}  // namespace

SceneObject* Scene::findByName(const std::string& name) const {
  for (auto* r : roots_)
    if (auto* f = findNameIn(r, name)) return f;
  return nullptr;
}

void Scene::forEachObject(const std::function<void(SceneObject&)>& fn) const {
  for (size_t i = 0; i < roots_.size(); ++i) walk(roots_[i], fn);
}

// Walks the whole hierarchy and leaves out inactive objects; the result is the caller's own copy,
// in hierarchy order.
std::vector<SceneObject*> Scene::findWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  forEachObject([&](SceneObject& o) {
    if (o.activeInHierarchy() && o.compareTag(tag)) out.push_back(&o);
  });
  return out;
}

// No walk and no filter for activity, unlike findWithTag(). The reference is to the kept list
// itself, which destroyObject() shrinks, so copy it before removing objects in a loop.
const std::vector<SceneObject*>& Scene::objectsTagged(const std::string& tag) const {
  static const std::vector<SceneObject*> none;
  auto it = tagged_.find(tag);
  return it == tagged_.end() ? none : it->second;
}

SceneObject* Scene::findWithTagFirst(const std::string& tag) const {
  auto v = findWithTag(tag);
  return v.empty() ? nullptr : v.front();
}

// With several active cameras under the tag, the one activated first wins, because
// componentActivated() appends to cameras_.
Camera* Scene::mainCamera() const {
  // Only the active cameras, kept on activation: labels and joysticks ask every frame.
  for (Camera* cam : cameras_)
    if (cam->object().compareTag("MainCamera")) return cam;
  return nullptr;
}

void Scene::beginBuild() { ++building_; }

// Builds nest: only the call that matches the outermost beginBuild() activates anything. The loops
// go by index because an activation handler may create objects or components and grow the lists.
void Scene::endBuild() {
  if (building_ == 0) throw std::logic_error("endBuild without beginBuild");
  if (--building_ > 0) return;
  // Activate, in creation order (which is hierarchy order for loaded files), every
  // component that is enabled on an active object and not yet told.
  for (size_t i = 0; i < objects_.size(); ++i) {
    SceneObject& o = *objects_[i];
    if (!o.activeInHierarchy()) continue;
    for (size_t k = 0; k < o.components_.size(); ++k) {
      Component& c = *o.components_[k];
      // The object is asked again for each component, since the handler of an earlier one may have
      // switched it off.
      if (c.enabled_ && !c.active_ && o.activeInHierarchy()) componentActivated(c);
    }
  }
}

void Scene::notifySceneLoaded() {
  // Goes over a copy, so a system that adds another while being told does not disturb the loop;
  // the newcomer is not told in this round.
  for (auto* s : std::vector<EngineSystem*>(systemOrder_)) s->sceneLoaded();
}

// Mixes the exact float bits of position and rotation and the object's own active flag, in
// hierarchy order. A change in the last bit or a swap of siblings changes the result; names do not
// count.
uint64_t Scene::placementHash() const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  forEachObject([&](SceneObject& o) {
    Vec3 p = o.position();
    Quat q = o.rotation();
    float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    mix(v, sizeof v);
    unsigned char a = o.activeSelf() ? 1 : 0;
    mix(&a, 1);
  });
  return h;
}

// ================================================================ 2. systems

void Scene::addSystem(std::type_index t, std::unique_ptr<EngineSystem> s) {
  EngineSystem* raw = s.get();
  systems_[t] = std::move(s);
  // upper_bound puts a system after those of equal order(), so ties run in the order they were
  // added.
  auto pos = std::upper_bound(systemOrder_.begin(), systemOrder_.end(), raw,
                              [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
  systemOrder_.insert(pos, raw);
}

// ================================================================ 3. lifecycle

void Scene::registerComponent(Component& c) {
  // As with objects, the id is a slot index and a vacated slot is not refilled here, so an old id
  // finds nothing instead of another component.
  c.id_ = componentSlots_.size();
  componentSlots_.push_back(&c);
}

// Blanks the live_ entry instead of erasing it, because forEachLive() may be walking the list. A
// second call changes nothing: the index is -1 and the slot no longer points at the component.
void Scene::unregisterComponent(Component& c) {
  if (c.liveIndex_ >= 0 && static_cast<size_t>(c.liveIndex_) < live_.size()) {
    live_[static_cast<size_t>(c.liveIndex_)] = nullptr;
    liveDirty_ = true;
  }
  c.liveIndex_ = -1;
  if (c.active_) std::erase(cameras_, &c);
  c.active_ = false;
  if (c.id_ < componentSlots_.size() && componentSlots_[static_cast<size_t>(c.id_)] == &c)
    componentSlots_[static_cast<size_t>(c.id_)] = nullptr;
}

void Scene::componentActivated(Component& c) {
  // Values set in code before the component first activates keep the same rules as a scene's;
  // after that its fields are its own state (a fallen fighter's health is below its floor).
  // Checked before anything marks it active, so a refusal leaves it as it was.
  if (!c.started_ && !c.pendingStart_) checkFieldValues(c);
  c.active_ = true;
  c.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&c);
  if (auto* cam = componentCast<Camera>(&c)) cameras_.push_back(cam);
  // Start is queued by id, not run here, and queued once even if the component is switched off and
  // on again before the queue is worked through.
  if (!c.started_ && !c.pendingStart_) {
    c.pendingStart_ = true;
    pendingStarts_.push_back(c.id_);
  }
  c.onActivation();
}

// Disabling just the component leaves its sequences running; they stop only when the object goes
// inactive. Delayed calls survive both and are dropped by cancelCalls().
void Scene::componentDeactivated(Component& c, bool objectWentInactive) {
  c.active_ = false;
  if (c.liveIndex_ >= 0) {
    live_[static_cast<size_t>(c.liveIndex_)] = nullptr;
    liveDirty_ = true;
    c.liveIndex_ = -1;
  }
  std::erase(cameras_, &c);
  if (objectWentInactive) stopSequences(c, nullptr);
  c.onDeactivation();
}

void Scene::ensureStarted(Component& c) {
  if (c.started_ || !c.active_) return;
  // Set before start() runs, so a start() that leads back here does not run twice.
  c.started_ = true;
  c.pendingStart_ = false;
  c.start();
}

void Scene::flushStarts() {
  // A start() may activate further components; their ids land in the fresh pendingStarts_ and are
  // handled in the next round of the same flush.
  while (!pendingStarts_.empty()) {
    std::vector<uint64_t> batch;
    batch.swap(pendingStarts_);
    for (uint64_t id : batch) {
      Component* c = componentById(id);
      if (!c) continue;
      // Cleared even when the component is inactive and does not start now, so that its next
      // activation queues it again.
      c->pendingStart_ = false;
      ensureStarted(*c);
    }
  }
}

// Closes the gaps without changing the order: [A, null, B] becomes [A, B] and B's liveIndex_ goes
// from 2 to 1. It moves entries, so it must not run during a forEachLive() pass.
void Scene::compactLive() {
  if (!liveDirty_) return;
  size_t w = 0;
  for (size_t r = 0; r < live_.size(); ++r) {
    if (!live_[r]) continue;
    live_[w] = live_[r];
    live_[w]->liveIndex_ = static_cast<int>(w);
    ++w;
  }
  live_.resize(w);
  liveDirty_ = false;
}

// Calls fn on each active component in activation order, running a missed start() first. Activity
// is checked again after start(), which may switch its own component off.
template <class Fn>
void Scene::forEachLive(Fn&& fn) {
  // Components activated during this pass wait for the next one.
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (!c || !c->active_) continue;
    if (!c->started_) {
      ensureStarted(*c);
      if (!c->active_) continue;
    }
    fn(*c);
  }
}

// ================================================================ 4. loop

namespace {
// Marks a frame as running, so objects removed during it are freed only once it is over.
struct SteppingScope {
  int& depth;
  std::function<void()> atEnd;
  // Runs on every way out of step(), the paused return and exceptions included; with nested steps
  // only the outermost one frees.
  ~SteppingScope() {
    if (--depth == 0) atEnd();
  }
};
}  // namespace

void Scene::step(double frameSeconds) {
  ++stepping_;
  SteppingScope scope{stepping_, [this] { freeRemoved(); }};
  FrameProfiler* prof = runtime_->profiler();
  if (prof) prof->beginFrame();
  // A paused frame runs for 0 s of game time; a single step while paused runs kStepSeconds.
  const double realSeconds = runtime_->timeControl().beginFrame(frameSeconds);
  if (realSeconds <= 0) {
    pausedStep(frameSeconds, prof);
    return;
  }
  ++frame_;
  unscaledDeltaTime_ = static_cast<float>(realSeconds);
  unscaledTime_ += realSeconds;
  // The scene's own scale and the run's multiply. A scale of 0 is not a pause: this path still
  // runs, with a frame time of 0.
  const double scaled = realSeconds * timeScale * runtime_->timeControl().timeScale();
  time_ += scaled;
  accumulator_ += scaled;

  auto eachSystem = [&](auto&& fn) {
    // Each loop takes a copy, so a system added by another one joins from the next phase.
    for (auto* s : std::vector<EngineSystem*>(systemOrder_)) {
      PartTimer t(prof, s->framePart());
      fn(*s);
    }
  };
  auto components = [&](auto&& fn) {
    PartTimer t(prof, FramePart::Components);
    fn();
  };
  // Systems get the unscaled time at which the frame began, before this frame's seconds were
  // added.
  eachSystem([&](EngineSystem& s) { s.frameBegin(frame_, unscaledTime_ - realSeconds); });
  // Components activated since the last flush start before the first physics step sees them.
  components([&] { flushStarts(); });

  int steps = 0;
  // Runs whole fixed steps and carries the rest over: with a step of 0.02, a scaled frame of 0.05
  // runs two and leaves 0.01 for the next frame.
  while (accumulator_ + kTimeEpsilon >= fixedDeltaTime && steps < maxPhysicsSteps) {
    accumulator_ -= fixedDeltaTime;
    ++steps;
    inPhysics_ = true;
    // Code reading the frame time inside physics hooks gets the fixed step; the scaled frame time
    // is put back after the loop.
    deltaTime_ = fixedDeltaTime;
    // The order counts: components act first, systems then advance the step, and sequences waiting
    // for physics resume on the result.
    components([&] { forEachLive([](Component& c) { c.physicsStep(); }); });
    eachSystem([&](EngineSystem& s) { s.physicsStep(fixedDeltaTime); });
    components([&] { resumeSequences(true); });
    inPhysics_ = false;
    components([&] { flushStarts(); });
  }
  // With a limit of 5 steps of 0.02, a frame of 0.5 s simulates 0.1 s and forgets 0.4 s, so one
  // slow frame does not burden those after it. time_ has still advanced by the full 0.5.
  if (steps == maxPhysicsSteps && accumulator_ >= fixedDeltaTime) accumulator_ = 0;  // bounded: drop the debt

  deltaTime_ = static_cast<float>(scaled);
  components([&] { forEachLive([](Component& c) { c.frameStep(); }); });
  eachSystem([&](EngineSystem& s) { s.frameStep(deltaTime_); });
  // Sequences and delayed calls run between the two component passes, so lateFrameStep() sees what
  // they changed.
  components([&] {
    resumeSequences(false);
    runDelayedCalls();
    forEachLive([](Component& c) { c.lateFrameStep(); });
  });
  eachSystem([&](EngineSystem& s) { s.lateFrameStep(deltaTime_); });
  compactLive();
}

// Advances the frame count and unscaled time but leaves time_ and accumulator_ alone, and resumes
// no sequence or delayed call. Their waits therefore pick up where they stood once game time runs
// again.
void Scene::pausedStep(double frameSeconds, FrameProfiler* prof) {
  ++frame_;
  unscaledDeltaTime_ = static_cast<float>(frameSeconds);
  unscaledTime_ += frameSeconds;
  deltaTime_ = 0.f;
  for (auto* s : std::vector<EngineSystem*>(systemOrder_)) {
    PartTimer t(prof, s->framePart());
    s->frameBegin(frame_, unscaledTime_ - frameSeconds);
  }
  {
    PartTimer t(prof, FramePart::Components);
    // Only those that asked: the others wait, unstarted ones too, until time runs again.
    std::vector<uint64_t> awake;
    for (Component* c : live_)
      if (c && c->active_ && c->runsWhilePaused()) awake.push_back(c->id_);
    // All frameStep() hooks run before the first lateFrameStep(). Ids are looked up anew each time
    // because an earlier hook may have removed or disabled a component.
    for (void (Component::*hook)() : {&Component::frameStep, &Component::lateFrameStep})
      for (uint64_t id : awake) {
        Component* c = componentById(id);
        if (!c || !c->active_) continue;
        ensureStarted(*c);
        if (c->active_) (c->*hook)();
      }
  }
  for (auto* s : std::vector<EngineSystem*>(systemOrder_)) {
    PartTimer t(prof, s->framePart());
    s->pausedFrame(unscaledDeltaTime_);
  }
  compactLive();
}

void Scene::run(double seconds, double frameSeconds) {
  // Rounds to the nearest count: 0.3 / 0.1 comes out just under 3 in binary and would otherwise be
  // cut to 2 frames.
  int frames = static_cast<int>(seconds / frameSeconds + 0.5);
  runFrames(frames, frameSeconds);
}

void Scene::runFrames(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) step(frameSeconds);
}

// ================================================================ 5. delayed calls

void Scene::scheduleCall(Component& c, const std::string& method, float delay, float repeat) {
  // An unknown method name is refused here, where the caller can see it, not later when the call
  // falls due.
  if (!c.hasMethod(method))
    throw std::invalid_argument(c.typeName() + " on '" + c.object().path() + "' has no method '" + method + "'");
  // Due times are in game time, so pauses and the time scale stretch them. A negative delay counts
  // as 0, and a repeat of 0 or less means a single call.
  calls_.push_back({c.id_, method, time_ + std::max(0.f, delay), repeat, nextCallOrder_++});
}

// An owner of 0 marks a cancelled entry; a null method cancels all calls of the component.
void Scene::cancelCalls(Component& c, const std::string* method) {
  for (auto& call : calls_)
    if (call.owner == c.id_ && (!method || call.method == *method)) call.owner = 0;
}

bool Scene::hasCall(const Component& c, const std::string& method) const {
  for (auto& call : calls_)
    if (call.owner == c.id_ && call.method == method) return true;
  return false;
}

void Scene::runDelayedCalls() {
  // Entries keep their places until the sweep at the end (new calls are appended, cancelled
  // ones only lose their owner), so due calls are held by index.
  struct Due {
    double when;
    uint64_t order;
    size_t index;
    bool operator<(const Due& o) const { return when < o.when || (when == o.when && order < o.order); }
  };
  std::vector<Due> due;
  for (size_t i = 0; i < calls_.size(); ++i)
    if (calls_[i].owner && calls_[i].due <= time_ + kTimeEpsilon) due.push_back({calls_[i].due, calls_[i].order, i});
  // Calls due in the same frame run by due time, and those with equal times in the order they were
  // scheduled.
  std::sort(due.begin(), due.end());
  for (const Due& d : due) {
    DelayedCall& call = calls_[d.index];
    if (!call.owner) continue;  // cancelled by an earlier call this frame
    Component* c = componentById(call.owner);
    // Copied because callMethod() may grow calls_ and move the entry that holds the name.
    std::string method = call.method;
    // Settled before the call, so the method can cancel its own repeat. The next time counts from
    // the due time, not from now: due at 1.00 with a repeat of 0.5, it comes again at 1.50 even if
    // it ran at 1.02.
    if (call.repeat > 0.f) call.due += call.repeat;
    else call.owner = 0;
    if (c) c->callMethod(method);  // may append to calls_: `call` is not used after this
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const DelayedCall& d) { return d.owner == 0; }), calls_.end());
}

// ================================================================ 6. sequences

void Scene::arm(Running& r) {
  if (r.seq.done()) {
    r.alive = false;
    return;
  }
  switch (r.seq.waitKind()) {
    case WaitKind::Seconds:
      // Never in the frame that armed it, even for a wait of 0 s.
      r.resumeAt = time_ + r.seq.waitSecondsValue();
      r.resumeFrame = frame_ + 1;
      break;
    case WaitKind::NextFrame:
    case WaitKind::None:
      r.resumeFrame = frame_ + 1;
      break;
    // Needs no time or frame: the next physics phase resumes it, which is the same step when it
    // was begun in a component's physicsStep().
    case WaitKind::PhysicsStep:
      break;
  }
}

SequenceStart Scene::startSequence(Component& c, Sequence seq, const std::string& name) {
  if (!c.object().activeInHierarchy()) {
    logLine(runtime(),
            "sequence '" + name + "' of " + c.typeName() + " on '" + c.object().path() + "' not started: the object is inactive");
    return SequenceStart::NotStarted;
  }
  if (!seq.valid())
    throw std::invalid_argument("sequence '" + name + "' of " + c.typeName() + " on '" + c.object().path() + "' is empty");
  auto r = std::make_unique<Running>();
  r->owner = c.id_;
  r->name = name;
  r->seq = std::move(seq);
  // Each Running lives on the heap, so this reference holds even if the first step starts other
  // sequences and sequences_ grows.
  Running& ref = *r;
  // Listed before its first step, so that a stop issued from inside that step finds it.
  sequences_.push_back(std::move(r));
  ref.seq.resume();  // the first step runs at once
  arm(ref);
  // A sequence that was stopped during its first step also reports Finished.
  return ref.alive && !ref.seq.done() ? SequenceStart::Running : SequenceStart::Finished;
}

// Only marks them, since a sequence may stop itself while running; a null name stops all of the
// component's sequences.
void Scene::stopSequences(Component& c, const std::string* name) {
  for (auto& r : sequences_)
    if (r->alive && r->owner == c.id_ && (!name || r->name == *name)) r->alive = false;
}

int Scene::sequenceCount(const Component& c) const {
  int n = 0;
  for (auto& r : sequences_)
    if (r->alive && r->owner == c.id_) ++n;
  return n;
}

// The time given is what remains from now, and is negative for a call that is overdue.
std::vector<Scene::PendingCall> Scene::callsOf(const Component& c) const {
  std::vector<PendingCall> out;
  for (auto& call : calls_)
    if (call.owner == c.id_) out.push_back({call.method, call.due - time_, call.repeat});
  return out;
}

std::vector<std::string> Scene::sequencesOf(const Component& c) const {
  std::vector<std::string> out;
  for (auto& r : sequences_)
    if (r->alive && r->owner == c.id_) out.push_back(r->name);
  return out;
}

void Scene::resumeSequences(bool physicsPhase) {
  // Sequences started during this pass lie beyond n and wait for a later one.
  const size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    Running* r = sequences_[i].get();
    if (!r->alive) continue;
    WaitKind k = r->seq.waitKind();
    bool due = false;
    // The two phases never share work: physics resumes only PhysicsStep waits, the frame phase
    // only the other kinds.
    if (physicsPhase) due = k == WaitKind::PhysicsStep;
    else if (k == WaitKind::Seconds) due = frame_ >= r->resumeFrame && time_ + kTimeEpsilon >= r->resumeAt;
    else if (k == WaitKind::NextFrame || k == WaitKind::None) due = frame_ >= r->resumeFrame;
    if (!due) continue;
    if (!componentById(r->owner)) {
      r->alive = false;
      continue;
    }
    r->seq.resume();
    // One that was stopped during its own step is not armed again and falls to the sweep below.
    if (r->alive) arm(*r);
  }
  // Dead sequences are destroyed here, never while one of them is running.
  sequences_.erase(
      std::remove_if(sequences_.begin(), sequences_.end(), [](const std::unique_ptr<Running>& r) { return !r->alive; }),
      sequences_.end());
}

}  // namespace ch
