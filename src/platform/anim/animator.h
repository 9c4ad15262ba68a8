#pragma once
// The animation controller of a scene object: parameters, layers of state machines, and
// animation events that call a named method on every component of the object that has it.
//
// Stepped by AnimationSystem after the components' frame steps, by the scene's frame time.
// Disabled (or on an inactive object) it keeps its state but runs no time, transitions or
// events.  When its object is deactivated and activated again it starts over from the
// definition's defaults (parameters, default states, layer weights).
//
// Names unknown to the definition (parameters, states, layer indices) do nothing at run
// time and are logged once per controller file and name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator_definition.h"
#include "platform/core/component.h"

namespace ch {

class Animator : public Component {
  CH_COMPONENT(Animator)
 public:
  // Editor fields.
  std::string controller;  // animator file name under assets/animators/ (read when set)
  float speed = 1.f;       // multiplies every state's speed

  // Reads and checks the definition (throws naming the file and the fault); resets the state.
  void setController(const std::string& name);
  const AnimatorDefinition* definition() const { return def_.get(); }

  // ---- parameters ----
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  void setFloat(const std::string& name, float value);
  float getFloat(const std::string& name) const;
  void setInteger(const std::string& name, int value);
  int getInteger(const std::string& name) const;
  // A trigger stays set until a transition that tests it is taken, or it is reset.
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  bool getTrigger(const std::string& name) const;

  // ---- states ----
  // Jumps to `state` at `normalizedTime` (0..1 of one pass).  layer -1: the first layer
  // that has a state of that name.
  void play(const std::string& state, int layer = -1, float normalizedTime = 0.f);
  // The same, blending from the current state over `seconds` (see transitionBlend).
  void crossFade(const std::string& state, float seconds, int layer = -1, float normalizedTime = 0.f);

  // ---- reading the pose, for the renderer and the game ----
  int layerCount() const;
  int layerIndex(const std::string& layerName) const;  // -1 when there is none
  float getLayerWeight(int layer) const;
  // Kept within 0..1.  The base layer (0) always weighs 1.
  void setLayerWeight(int layer, float weight);
  const std::string& currentState(int layer) const;  // empty without a definition
  bool isInState(int layer, const std::string& state) const;
  // Position in the current pass of the current state, 0..1 (1 once a non-looping state ended).
  float normalizedTime(int layer) const;
  // Seconds of state time since the current state was entered (speed applied).
  double stateTime(int layer) const;
  // During a crossfade: the state being left, its normalized time, and the weight of the
  // current state (0 at the start of the fade, 1 when done; 1 outside a fade).
  bool inTransition(int layer) const;
  const std::string& previousState(int layer) const;
  float previousNormalizedTime(int layer) const;
  float transitionBlend(int layer) const;

  // Advances time, events and transitions by `dt` seconds (AnimationSystem calls this).
  void advance(float dt);

  void onActivation() override;
  void onDeactivation() override;
  ~Animator() override;

 private:
  struct LayerRun {
    int state = 0;
    double time = 0;    // seconds into the state, all passes
    bool fresh = true;  // events at the entry time have not fired yet
    float weight = 1.f;
    int prevState = -1;  // crossfade source
    double prevTime = 0;
    float fadeDuration = 0.f;
    float fadeElapsed = 0.f;
    double lastFrom = 0, lastTo = 0;  // the window of the latest advance (exit-time tests)
    bool lastFresh = true;
    uint64_t serial = 0;  // bumped whenever a state is entered
  };
  void reset();
  void enterState(int layer, int state, float normalizedTime, float fadeSeconds);
  float stateSpeed(const AnimatorDefinition::State& s) const;
  bool conditionsHold(const AnimatorDefinition::Transition& t) const;
  bool exitReached(int layer, const AnimatorDefinition::Transition& t) const;
  void consumeTriggers(const AnimatorDefinition::Transition& t);
  bool stepTransitions(int layer);
  void fireEvents(int layer, double from, double to, bool inclusive);
  void raise(const std::string& method);
  int param(const std::string& name, AnimatorDefinition::ParamType type, const char* op) const;
  bool validLayer(int layer, const char* op) const;
  void logOnce(const std::string& key, const std::string& line) const;

  std::shared_ptr<const AnimatorDefinition> def_;
  std::vector<float> values_;
  std::vector<LayerRun> layers_;
  bool resetOnActivation_ = false;
  bool registered_ = false;
};

}  // namespace ch
