// Index
//   1. diagnostics
//   2. parameters
//   3. states
//   4. reading
//   5. stepping
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/anim/animation_library.h"
#include "platform/anim/animation_system.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace ch {

using Def = AnimatorDefinition;

CH_REGISTER_COMPONENT(Animator) {
  t.custom("controller", "text", [](Animator& a, const nlohmann::json& j, FieldContext&) {
    if (!j.is_string()) throw FieldError("expected an animator file name, got " + describeJson(j));
    try {
      a.setController(j.get<std::string>());
    } catch (const FieldError&) {
      // Passed on as it is, so that the handler below does not wrap it a second time.
      throw;
    } catch (const std::exception& e) {
      // A missing or faulty definition file ends up here and is reported as a fault of this field.
      throw FieldError(e.what());
    }
  });
  t.field("speed", &Animator::speed, atLeast(0));
}

namespace {
// More passes than this in one step means a tiny state length and a long frame; the rest
// of the passes are dropped rather than stalling the frame.
constexpr int kMaxEventsPerStep = 256;
// currentState and previousState return references, so their empty answer needs a string that
// outlives the call.
const std::string kNone;
}  // namespace

// onDeactivation clears registered_, so this removal is for an animator destroyed while still
// registered.
Animator::~Animator() {
  if (registered_)
    if (auto* sys = scene().findSystem<AnimationSystem>()) sys->remove(*this);
}

// The library call comes first because it can throw: a failed change then leaves the old
// definition, name and running state untouched.
void Animator::setController(const std::string& name) {
  def_ = scene().runtime().service<AnimationLibrary>().get(name);
  controller = name;
  reset();
}

// Rebuilds values_ with one float per parameter and layers_ with one entry per layer, in the
// definition's order. Other methods index both by definition indices without further checks, so
// def_ must not change without a reset. Layer 0 gets weight 1 whatever its default weight says.
void Animator::reset() {
  values_.clear();
  layers_.clear();
  resetOnActivation_ = false;
  if (!def_) return;
  for (auto& p : def_->parameters()) values_.push_back(p.defaultValue);
  for (size_t i = 0; i < def_->layers().size(); ++i) {
    LayerRun r;
    r.state = def_->layers()[i].defaultState;
    r.weight = i == 0 ? 1.f : def_->layers()[i].defaultWeight;
    layers_.push_back(r);
  }
}

void Animator::onActivation() {
  // setController already resets, hence the else. A definition that fails to load throws here,
  // before the animator is registered for stepping.
  if (!def_ && !controller.empty()) setController(controller);
  else if (resetOnActivation_) reset();
  scene().system<AnimationSystem>().add(*this);
  registered_ = true;
}

void Animator::onDeactivation() {
  // Deactivating the object rebuilds the controller next time; disabling only pauses it.
  resetOnActivation_ = !object().activeInHierarchy();
  if (auto* sys = scene().findSystem<AnimationSystem>()) sys->remove(*this);
  registered_ = false;
}

// ================================================================ 1. diagnostics

void Animator::logOnce(const std::string& key, const std::string& line) const {
  // The key begins with the definition's source, so animators sharing a definition share one
  // report of the same fault; without a controller the object's path takes its place.
  scene().runtime().log().once((def_ ? def_->source() : "(no controller) " + object().path()) + "|" + key, line);
}

// Gives the index into values_, or -1 after logging when there is no controller, no such parameter
// or a different type. Setters then do nothing and getters answer false or 0. The type check means
// setBool cannot raise a trigger, for example.
int Animator::param(const std::string& name, Def::ParamType type, const char* op) const {
  if (!def_) {
    logOnce("no-controller", "Animator on '" + object().path() + "' has no controller; " + op + "(\"" + name + "\") ignored");
    return -1;
  }
  int i = def_->parameterIndex(name);
  if (i < 0) {
    logOnce("param:" + name, def_->source() + ": no parameter '" + name + "' (" + op + " on '" + object().path() + "' ignored)");
    return -1;
  }
  if (def_->parameters()[static_cast<size_t>(i)].type != type) {
    logOnce("type:" + name + ":" + op,
            def_->source() + ": parameter '" + name + "' is of another type (" + op + " on '" + object().path() + "' ignored)");
    return -1;
  }
  return i;
}

bool Animator::validLayer(int layer, const char* op) const {
  if (def_ && layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
  if (!def_) logOnce("no-controller", "Animator on '" + object().path() + "' has no controller; " + op + " ignored");
  else
    logOnce("layer:" + std::to_string(layer),
            def_->source() + ": no layer " + std::to_string(layer) + " (" + op + " on '" + object().path() + "' ignored)");
  return false;
}

// ================================================================ 2. parameters

void Animator::setBool(const std::string& name, bool value) {
  int i = param(name, Def::ParamType::Bool, "setBool");
  if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1.f : 0.f;
}
bool Animator::getBool(const std::string& name) const {
  int i = param(name, Def::ParamType::Bool, "getBool");
  return i >= 0 && values_[static_cast<size_t>(i)] != 0.f;
}
void Animator::setFloat(const std::string& name, float value) {
  int i = param(name, Def::ParamType::Float, "setFloat");
  if (i >= 0) values_[static_cast<size_t>(i)] = value;
}
float Animator::getFloat(const std::string& name) const {
  int i = param(name, Def::ParamType::Float, "getFloat");
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0.f;
}
void Animator::setInteger(const std::string& name, int value) {
  int i = param(name, Def::ParamType::Int, "setInteger");
  // Parameters of every type share one float array, so whole numbers are exact up to 16,777,216 in
  // magnitude.
  if (i >= 0) values_[static_cast<size_t>(i)] = static_cast<float>(value);
}
int Animator::getInteger(const std::string& name) const {
  int i = param(name, Def::ParamType::Int, "getInteger");
  return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}
void Animator::setTrigger(const std::string& name) {
  int i = param(name, Def::ParamType::Trigger, "setTrigger");
  // Stays raised across steps until a transition that tests it is taken, resetTrigger is called or
  // the animator is reset. Raising it twice before then counts once.
  if (i >= 0) values_[static_cast<size_t>(i)] = 1.f;
}
void Animator::resetTrigger(const std::string& name) {
  int i = param(name, Def::ParamType::Trigger, "resetTrigger");
  if (i >= 0) values_[static_cast<size_t>(i)] = 0.f;
}
bool Animator::getTrigger(const std::string& name) const {
  int i = param(name, Def::ParamType::Trigger, "getTrigger");
  return i >= 0 && values_[static_cast<size_t>(i)] != 0.f;
}

// ================================================================ 3. states

void Animator::play(const std::string& state, int layer, float normalizedTime) { crossFade(state, 0.f, layer, normalizedTime); }

void Animator::crossFade(const std::string& state, float seconds, int layer, float normalizedTime) {
  if (!def_) {
    // Called for its log line alone; without a definition it cannot succeed.
    validLayer(layer, "play");
    return;
  }
  int li = layer, si = -1;
  if (layer < 0) {
    // A negative layer means the first layer that has the state. With -1 and a state found only in
    // layer 1, the loop leaves li at 1 and si at the state's index there.
    for (size_t i = 0; i < def_->layers().size() && si < 0; ++i)
      if ((si = def_->layers()[i].stateIndex(state)) >= 0) li = static_cast<int>(i);
  } else if (validLayer(layer, "play")) {
    si = def_->layers()[static_cast<size_t>(layer)].stateIndex(state);
  } else {
    return;
  }
  if (si < 0) {
    logOnce("state:" + std::to_string(layer) + ":" + state, def_->source() + ": no state '" + state + "'" +
                                                                (layer >= 0 ? " in layer " + std::to_string(layer) : "") +
                                                                " (play on '" + object().path() + "' ignored)");
    return;
  }
  // Written as a negation so that NaN also becomes 0. Values above 1 are kept: 1.5 starts a
  // looping state halfway through its second pass.
  if (!(normalizedTime >= 0.f)) normalizedTime = 0.f;
  enterState(li, si, normalizedTime, std::max(0.f, seconds));
}

void Animator::enterState(int layer, int state, float normalizedTime, float fadeSeconds) {
  LayerRun& r = layers_[static_cast<size_t>(layer)];
  const Def::State& s = def_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  if (fadeSeconds > 0.f) {
    // Only one outgoing state is remembered: a fade begun during another fades from the current
    // state and forgets the older one.
    r.prevState = r.state;
    r.prevTime = r.time;
    r.fadeDuration = fadeSeconds;
    r.fadeElapsed = 0.f;
  } else {
    r.prevState = -1;
  }
  r.state = state;
  r.time = static_cast<double>(normalizedTime) * s.length;
  // Makes the next step include events lying exactly on the entry time, which a normal step leaves
  // out.
  r.fresh = true;
  // Collapses the last step's span to the entry point, so exitReached does not judge the new state
  // by the old state's span.
  r.lastFrom = r.lastTo = r.time;
  r.lastFresh = true;
  // Raised even when the same state is entered again, which is how fireEvents and advance notice
  // that a handler restarted the layer.
  ++r.serial;
}

// Multiplies the state's speed, the animator's and the optional parameter: 2 x 1.5 x 0.5 gives
// 1.5. A negative, NaN or infinite product becomes 0, so the state stands still and time never
// runs back, which the event and exit searches rely on.
float Animator::stateSpeed(const Def::State& s) const {
  float v = s.speed * speed;
  if (s.speedParameter >= 0) v *= values_[static_cast<size_t>(s.speedParameter)];
  return v > 0.f && std::isfinite(v) ? v : 0.f;  // no playing backwards
}

// ================================================================ 4. reading

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }
int Animator::layerIndex(const std::string& layerName) const { return def_ ? def_->layerIndex(layerName) : -1; }

float Animator::getLayerWeight(int layer) const {
  return validLayer(layer, "getLayerWeight") ? layers_[static_cast<size_t>(layer)].weight : 0.f;
}

void Animator::setLayerWeight(int layer, float weight) {
  if (!validLayer(layer, "setLayerWeight")) return;
  if (layer == 0) return;  // the base layer always weighs 1
  // The comparison sends NaN to 0 along with negative weights; 1.7 becomes 1.
  layers_[static_cast<size_t>(layer)].weight = weight >= 0.f ? std::min(weight, 1.f) : 0.f;
}

// The reference points into the definition, so copy the name if it must outlast a change of
// controller.
const std::string& Animator::currentState(int layer) const {
  if (!validLayer(layer, "currentState")) return kNone;
  return def_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].state)].name;
}

bool Animator::isInState(int layer, const std::string& state) const {
  return validLayer(layer, "isInState") && currentState(layer) == state;
}

namespace {
// For a length of 2 and a time of 5, a looping state gives 0.5 and a non-looping one stays at 1.
// The length is a divisor and must be above zero.
float passFraction(double time, const Def::State& s) {
  if (!s.loop) return static_cast<float>(std::min(time / s.length, 1.0));
  double f = std::fmod(time, static_cast<double>(s.length)) / s.length;
  return static_cast<float>(std::clamp(f, 0.0, 1.0));
}
}  // namespace

float Animator::normalizedTime(int layer) const {
  if (!validLayer(layer, "normalizedTime")) return 0.f;
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  return passFraction(r.time, def_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)]);
}

// Seconds since the state's start point, not wrapped: for a looping state it keeps growing past
// the length.
double Animator::stateTime(int layer) const {
  return validLayer(layer, "stateTime") ? layers_[static_cast<size_t>(layer)].time : 0.0;
}

bool Animator::inTransition(int layer) const {
  // A previous state of -1 is the sole mark of "no fade"; enterState sets it for an instant change
  // and advance when the fade has run out.
  return validLayer(layer, "inTransition") && layers_[static_cast<size_t>(layer)].prevState >= 0;
}

const std::string& Animator::previousState(int layer) const {
  if (!inTransition(layer)) return kNone;
  return def_->layers()[static_cast<size_t>(layer)]
      .states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].prevState)]
      .name;
}

float Animator::previousNormalizedTime(int layer) const {
  if (!inTransition(layer)) return 0.f;
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  return passFraction(r.prevTime, def_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(r.prevState)]);
}

float Animator::transitionBlend(int layer) const {
  // Without a fade the current state counts in full. Past this line fadeDuration is above zero,
  // since enterState stores a previous state only together with a positive duration; 0.1 of 0.4
  // seconds gives 0.25.
  if (!inTransition(layer)) return 1.f;
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  return std::clamp(r.fadeElapsed / r.fadeDuration, 0.f, 1.f);
}

// ================================================================ 5. stepping

bool Animator::conditionsHold(const Def::Transition& t) const {
  // The conditions are joined by "and". An empty list passes, which leaves the exit time as the
  // transition's only gate.
  for (const auto& c : t.conditions) {
    float v = values_[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (c.test) {
      case Def::Test::If:
        ok = v != 0.f;
        break;
      case Def::Test::IfNot:
        ok = v == 0.f;
        break;
      case Def::Test::Greater:
        ok = v > c.threshold;
        break;
      case Def::Test::Less:
        ok = v < c.threshold;
        break;
      case Def::Test::Equals:
        ok = v == c.threshold;
        break;
      case Def::Test::NotEquals:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::exitReached(int layer, const Def::Transition& t) const {
  if (!t.hasExitTime) return true;
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  const Def::State& s = def_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)];
  const double L = s.length, e = static_cast<double>(t.exitTime) * L;
  // Here the accumulated time is compared directly, so the exit stays open once reached. An exit
  // time of 1.5 on a 2 second loop opens at 3 seconds, in the second pass. The small margin
  // absorbs rounding.
  if (!s.loop || t.exitTime >= 1.f) return r.time >= e - 1e-9;
  // A looping state offers its exit point once per pass: was one crossed by the last step?
  double k = std::ceil((r.lastFrom - e) / L);
  // The first exit point at or after the step's start. With length 2 and exit time 0.25, e is 0.5:
  // a step from 2.4 to 2.6 gives k = 1 and a point at 2.5, which was crossed; a step from 2.6 to
  // 2.8 gives 4.5, which was not.
  double first = e + std::max(0.0, k) * L;
  // A point exactly on the step's start was offered by the step that ended there, so it moves on
  // one pass, unless the state has just been entered.
  if (!r.lastFresh && first <= r.lastFrom) first += L;
  return first <= r.lastTo + 1e-9;
}

// Runs only for a transition that is taken, so a trigger outlives failed attempts. Values are
// shared by the layers: a trigger used up by layer 0 is already down when layer 1 is checked in
// the same step.
void Animator::consumeTriggers(const Def::Transition& t) {
  for (const auto& c : t.conditions)
    if (def_->parameters()[static_cast<size_t>(c.parameter)].type == Def::ParamType::Trigger)
      values_[static_cast<size_t>(c.parameter)] = 0.f;
}

// Takes at most one transition, the first that qualifies, trying the any-state list before the
// current state's own, so the order in the definition is the priority.
bool Animator::stepTransitions(int layer) {
  const Def::Layer& L = def_->layers()[static_cast<size_t>(layer)];
  const int current = layers_[static_cast<size_t>(layer)].state;
  auto take = [&](const Def::Transition& t) {
    consumeTriggers(t);
    enterState(layer, t.to, t.offset, t.duration);
    return true;
  };
  for (const auto& t : L.anyState) {
    // Without this, an any-state transition whose condition stays true would restart its own
    // target at each step.
    if (t.to == current && !t.canTransitionToSelf) continue;
    if (conditionsHold(t) && exitReached(layer, t)) return take(t);
  }
  for (const auto& t : L.states[static_cast<size_t>(current)].transitions)
    if (conditionsHold(t) && exitReached(layer, t)) return take(t);
  return false;
}

// Raises the current state's events that lie after `from` and up to `to`; `inclusive` adds those
// exactly at `from`. Leaving `from` out otherwise keeps an event on the border of two steps from
// being raised by both.
void Animator::fireEvents(int layer, double from, double to, bool inclusive) {
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  // A layer faded out to nothing is silent: its swings are not on screen.
  if (r.weight <= 0.f) return;
  const Def::State& s = def_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)];
  if (s.events.empty()) return;
  struct Due {
    double at;
    size_t index;
  };
  std::vector<Due> due;
  const double L = s.length;
  for (size_t i = 0; i < s.events.size() && due.size() < kMaxEventsPerStep; ++i) {
    const double e = s.events[i].time;
    auto after = [&](double at) { return inclusive ? at >= from : at > from; };
    if (!s.loop) {
      if (after(e) && e <= to) due.push_back({e, i});
      continue;
    }
    // Finds the first pass whose event is not before `from`. With length 1, an event at 0.2 and a
    // step from 0.9 to 2.3, k is 1, so the event falls due at 1.2 and again at 2.2.
    double k = std::max(0.0, std::ceil((from - e) / L));
    double at = e + k * L;
    if (!after(at)) at += L;
    for (; at <= to && due.size() < kMaxEventsPerStep; at += L) due.push_back({at, i});
  }
  // Events were gathered one by one over all passes: 0.2 and 0.8 over two passes of length 1
  // arrive as 0.2, 1.2, 0.8, 1.8. Sorting restores time order, and stability keeps the
  // definition's order for equal times.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  const uint64_t serial = r.serial;
  // The copy also keeps the definition alive, since `s` refers into it throughout the loop.
  const auto def = def_;  // a handler may swap the controller
  for (const Due& d : due) {
    raise(s.events[d.index].method);
    // A handler that disabled this animator, or moved this layer to another state, ends the pass.
    if (!isActiveAndEnabled() || def_ != def || layers_[static_cast<size_t>(layer)].serial != serial) return;
  }
}

void Animator::raise(const std::string& method) {
  // By id: a handler may add components to the object.
  std::vector<uint64_t> ids;
  for (const auto& c : object().components()) ids.push_back(c->id());
  bool received = false;
  for (uint64_t id : ids) {
    Component* c = scene().componentById(id);
    // Each id is looked up again right before its call, because an earlier receiver may have
    // removed a later one. Every component on the object that has the method is called, not just
    // the first.
    if (!c || &c->object() != &object() || !c->hasMethod(method)) continue;
    received = true;
    c->callMethod(method);
  }
  if (!received)
    logOnce("event:" + method, def_->source() + ": event '" + method + "' has no receiver on '" + object().path() + "'");
}

// Moves each layer in turn: time first, then the events crossed, then at most one transition. A
// state entered by a transition starts at its offset and first moves in the next step, so time
// left over beyond the exit point is not carried across.
void Animator::advance(float dt) {
  if (!def_) return;
  if (!(dt > 0.f)) dt = 0.f;  // a paused scene still raises the events at a state's entry
  const auto def = def_;
  for (size_t li = 0; li < layers_.size(); ++li) {
    LayerRun& r = layers_[li];
    const Def::State& s = def->layers()[li].states[static_cast<size_t>(r.state)];
    const double from = r.time, to = from + static_cast<double>(dt) * stateSpeed(s);
    // Read before being cleared, so the entry point is included in one step only.
    const bool inclusive = r.fresh;
    r.time = to;
    r.fresh = false;
    r.lastFrom = from;
    r.lastTo = to;
    r.lastFresh = inclusive;
    if (r.prevState >= 0) {
      // The outgoing state keeps playing at its own speed while it fades. The fade itself runs on
      // plain frame time, so it finishes even when the animator's speed is 0.
      r.prevTime += static_cast<double>(dt) * stateSpeed(def->layers()[li].states[static_cast<size_t>(r.prevState)]);
      r.fadeElapsed += dt;
      if (r.fadeElapsed >= r.fadeDuration) r.prevState = -1;
    }
    const uint64_t serial = r.serial;
    fireEvents(static_cast<int>(li), from, to, inclusive);
    // The definition is compared before layers_ is indexed again, because a new controller
    // rebuilds that vector, perhaps with fewer layers. For the same reason `r` must not be used
    // after the events are raised.
    if (!isActiveAndEnabled() || def_ != def) return;
    // A handler that played another state already decided this layer's step.
    if (layers_[li].serial == serial) stepTransitions(static_cast<int>(li));
  }
}

}  // namespace ch
