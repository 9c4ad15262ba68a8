#pragma once
// An animation controller's definition, read from an animator file: parameters, layers,
// states with their events, and transitions.  Immutable once read; every Animator that
// names the file shares one (see AnimationLibrary).  The file format is in
// docs/animator-format.md.
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ch {

class AnimatorDefinition {
 public:
  enum class ParamType { Bool, Float, Int, Trigger };

  struct Parameter {
    std::string name;
    ParamType type = ParamType::Bool;
    float defaultValue = 0.f;  // bools and triggers: 0 or 1; ints are whole numbers
  };

  enum class Test { If, IfNot, Greater, Less, Equals, NotEquals };
  struct Condition {
    int parameter = -1;  // index into parameters()
    Test test = Test::If;
    float threshold = 0.f;
  };

  struct Transition {
    int to = -1;                        // state index in the same layer
    std::vector<Condition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.f;              // normalized time of the source state
    float duration = 0.f;              // crossfade seconds
    float offset = 0.f;                // normalized time the destination starts at
    bool canTransitionToSelf = false;  // "any state" transitions only
  };

  struct Event {
    std::string method;
    float time = 0.f;  // seconds into one pass of the state
  };

  struct State {
    std::string name;
    float length = 1.f;  // seconds of one pass at speed 1
    bool loop = false;
    float speed = 1.f;
    int speedParameter = -1;    // float parameter multiplying the speed, or -1
    std::vector<Event> events;  // sorted by time
    std::vector<Transition> transitions;
  };

  struct Layer {
    std::string name;
    float defaultWeight = 1.f;
    int defaultState = 0;
    std::vector<State> states;
    std::vector<Transition> anyState;               // checked before the current state's own
    int stateIndex(const std::string& name) const;  // -1 when there is none
  };

  // Reads a definition; every error names `source` and the offending name.
  static AnimatorDefinition parse(const nlohmann::json& j, const std::string& source);

  const std::string& source() const { return source_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<Layer>& layers() const { return layers_; }
  int parameterIndex(const std::string& name) const;  // -1 when there is none
  int layerIndex(const std::string& name) const;      // -1 when there is none

 private:
  std::string source_;
  std::vector<Parameter> parameters_;
  std::unordered_map<std::string, int> parameterIndex_;
  std::vector<Layer> layers_;
};

}  // namespace ch
