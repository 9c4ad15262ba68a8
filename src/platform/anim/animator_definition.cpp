/*
 * Turns the JSON of an animator file into a checked AnimatorDefinition and answers lookups by
 * name. Parameters are read first, then the names of the layers and states, then the details that
 * refer to them, so references by name can be stored as indices. The lookups also serve during
 * parsing, where they search what has been read so far to find duplicates and resolve references.
 * A failed check goes to rd.fail, and the code after it relies on that call not returning, since
 * it goes on to use the index or value just checked.
 */
#include "platform/anim/animator_definition.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/assets/definition_reader.h"
#include "platform/core/fields.h"

namespace ch {

using json = nlohmann::json;

// Scans in file order; parse rejects a repeated name within a layer, so at most one state matches.
int AnimatorDefinition::Layer::stateIndex(const std::string& n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorDefinition::parameterIndex(const std::string& name) const {
  auto it = parameterIndex_.find(name);
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorDefinition::layerIndex(const std::string& name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Builds the result in a local and returns it at the end, so a fault leaves no half-read
// definition with the caller.
AnimatorDefinition AnimatorDefinition::parse(const json& j, const std::string& src) {
  AnimatorDefinition d;
  d.source_ = src;
  const DefinitionReader rd(src);
  rd.onlyKeys(j, {"parameters", "layers"}, "");

  // ---- parameters ----
  const json& params = rd.list(j, "parameters", "");
  for (size_t i = 0; i < params.size(); ++i) {
    const json& pj = params[i];
    // Faults name the entry by its position until its name has been read, and by that name
    // afterwards.
    std::string where = "parameter " + std::to_string(i);
    rd.onlyKeys(pj, {"name", "type", "default"}, where);
    Parameter p;
    p.name = rd.text(pj, "name", where);
    where = "parameter '" + p.name + "'";
    std::string type = rd.text(pj, "type", where);
    if (type == "bool") p.type = ParamType::Bool;
    else if (type == "float") p.type = ParamType::Float;
    else if (type == "int") p.type = ParamType::Int;
    else if (type == "trigger") p.type = ParamType::Trigger;
    else rd.fail(where, "type '" + type + "' is not one of bool, float, int, trigger");
    // Without a 'default' the value stays 0, meaning false, unset or zero. All types share one
    // float field, so true is stored as 1 and the int 3 as 3.0.
    if (auto it = pj.find("default"); it != pj.end()) {
      switch (p.type) {
        case ParamType::Bool:
        case ParamType::Trigger:
          if (!it->is_boolean()) rd.fail(where, "'default' must be true or false");
          p.defaultValue = it->get<bool>() ? 1.f : 0.f;
          break;
        case ParamType::Int:
          p.defaultValue = static_cast<float>(
              rd.whole(pj, "default", 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), where));
          break;
        case ParamType::Float:
          p.defaultValue = rd.number(pj, "default", 0.f, where);
          break;
      }
    }
    // Must come before the map is written, because operator[] would silently redirect the name to
    // the later parameter. The index is the vector's size before the push, so the first parameter
    // gets 0.
    if (d.parameterIndex_.count(p.name)) rd.fail(where, "declared twice");
    d.parameterIndex_[p.name] = static_cast<int>(d.parameters_.size());
    d.parameters_.push_back(std::move(p));
  }

  // ---- layers: names first, so transitions may name states declared later ----
  const json& layers = rd.list(j, "layers", "");
  if (layers.empty()) rd.fail("", "no layers");
  for (size_t li = 0; li < layers.size(); ++li) {
    const json& lj = layers[li];
    std::string where = "layer " + std::to_string(li);
    rd.onlyKeys(lj, {"name", "weight", "default", "states", "anyState"}, where);
    Layer L;
    L.name = rd.text(lj, "name", where);
    where = "layer '" + L.name + "'";
    if (d.layerIndex(L.name) >= 0) rd.fail(where, "declared twice");
    // Without a 'weight' the first layer counts fully and the later ones start at 0.
    L.defaultWeight = rd.number(lj, "weight", li == 0 ? 1.f : 0.f, where);
    if (L.defaultWeight < 0.f || L.defaultWeight > 1.f) rd.fail(where, "'weight' must lie within 0..1");
    const json& states = rd.list(lj, "states", where);
    if (states.empty()) rd.fail(where, "no states");
    // Only the key set and name of a state are dealt with here. Each entry adds one State, so the
    // later pass can pair JSON entry and State by the same index.
    for (size_t si = 0; si < states.size(); ++si) {
      State s;
      std::string sw = where + ", state " + std::to_string(si);
      rd.onlyKeys(states[si], {"name", "length", "loop", "speed", "speedParameter", "events", "transitions"}, sw);
      s.name = rd.text(states[si], "name", sw);
      if (L.stateIndex(s.name) >= 0) rd.fail(where + ", state '" + s.name + "'", "declared twice");
      L.states.push_back(std::move(s));
    }
    d.layers_.push_back(std::move(L));
  }

  // Reads one transition for either a state's own list or the layer's any-state list. It needs the
  // complete parameter table and the state names of L, so it may run only after the loops above.
  auto parseTransition = [&](const json& tj, Layer& L, const std::string& where, bool anyState) {
    rd.onlyKeys(tj, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"}, where);
    Transition t;
    std::string to = rd.text(tj, "to", where);
    // The lookup is confined to L, so a transition cannot lead to a state of another layer.
    t.to = L.stateIndex(to);
    if (t.to < 0) rd.fail(where, "unknown state '" + to + "' in layer '" + L.name + "'");
    std::string tw = where + " to '" + to + "'";
    if (tj.contains("exitTime")) {
      t.hasExitTime = true;
      t.exitTime = rd.number(tj, "exitTime", 1.f, tw);
      // There is no upper limit, unlike 'offset': an exit time of 2.5 is accepted.
      if (t.exitTime < 0.f) rd.fail(tw, "'exitTime' must not be negative");
    }
    t.duration = rd.number(tj, "duration", 0.f, tw);
    if (t.duration < 0.f) rd.fail(tw, "'duration' must not be negative");
    t.offset = rd.number(tj, "offset", 0.f, tw);
    if (t.offset < 0.f || t.offset > 1.f) rd.fail(tw, "'offset' must lie within 0..1");
    t.canTransitionToSelf = rd.flag(tj, "canTransitionToSelf", false, tw);
    // Only the value true is refused on a state's own transition; writing false there passes.
    if (t.canTransitionToSelf && !anyState) rd.fail(tw, "'canTransitionToSelf' belongs to any-state transitions");
    const json& conds = rd.list(tj, "conditions", tw);
    for (size_t ci = 0; ci < conds.size(); ++ci) {
      const json& cj = conds[ci];
      std::string cw = tw + ", condition " + std::to_string(ci);
      rd.onlyKeys(cj, {"parameter", "is", "greater", "less", "equals", "notEquals"}, cw);
      std::string pname = rd.text(cj, "parameter", cw);
      Condition c;
      c.parameter = d.parameterIndex(pname);
      if (c.parameter < 0) rd.fail(cw, "unknown parameter '" + pname + "'");
      const Parameter& p = d.parameters_[static_cast<size_t>(c.parameter)];
      // Counts how many of the five test keys are present, each contributing 0 or 1. A condition
      // with both 'greater' and 'less' gives 2 and is refused; a range takes two conditions.
      int tests = static_cast<int>(cj.contains("is")) + cj.contains("greater") + cj.contains("less") + cj.contains("equals") +
                  cj.contains("notEquals");
      if (tests > 1) rd.fail(cw, "give one test of 'is', 'greater', 'less', 'equals', 'notEquals'");
      if (p.type == ParamType::Bool || p.type == ParamType::Trigger) {
        if (tests == 1 && !cj.contains("is")) rd.fail(cw, "parameter '" + pname + "' takes the test 'is'");
        // A bool or trigger condition without 'is' tests for true, so naming the parameter alone
        // is enough.
        bool want = rd.flag(cj, "is", true, cw);
        if (p.type == ParamType::Trigger && !want) rd.fail(cw, "a trigger can only be tested as set");
        c.test = want ? Test::If : Test::IfNot;
      } else {
        if (tests == 0) rd.fail(cw, "parameter '" + pname + "' needs a test: 'greater', 'less', 'equals' or 'notEquals'");
        if (cj.contains("is")) rd.fail(cw, "'is' is for bool and trigger parameters");
        if (p.type == ParamType::Float && (cj.contains("equals") || cj.contains("notEquals")))
          rd.fail(cw, "float parameter '" + pname + "' is tested with 'greater' or 'less'");
        // The checks above leave exactly one of these four keys present, so just one line sets
        // both the test and its threshold.
        if (cj.contains("greater")) c.test = Test::Greater, c.threshold = rd.number(cj, "greater", 0.f, cw);
        if (cj.contains("less")) c.test = Test::Less, c.threshold = rd.number(cj, "less", 0.f, cw);
        if (cj.contains("equals")) c.test = Test::Equals, c.threshold = rd.number(cj, "equals", 0.f, cw);
        if (cj.contains("notEquals")) c.test = Test::NotEquals, c.threshold = rd.number(cj, "notEquals", 0.f, cw);
      }
      t.conditions.push_back(c);
    }
    // An exit time alone is enough, and so is a condition alone.
    if (t.conditions.empty() && !t.hasExitTime)
      rd.fail(tw, "needs conditions or an 'exitTime' (it would be taken at once, every frame)");
    return t;
  };

  for (size_t li = 0; li < layers.size(); ++li) {
    const json& lj = layers[li];
    // This reference and the one to the state stay valid because neither vector grows in this
    // pass; adding layers or states here could leave them dangling.
    Layer& L = d.layers_[li];
    std::string where = "layer '" + L.name + "'";
    const json& states = rd.list(lj, "states", where);
    for (size_t si = 0; si < states.size(); ++si) {
      const json& sj = states[si];
      State& s = L.states[si];
      std::string sw = "state '" + s.name + "'";
      // State names are unique only within a layer, so faults above the first layer also name the
      // layer.
      if (li > 0) sw = where + ", " + sw;
      s.length = rd.number(sj, "length", 1.f, sw);
      // Written as a negated comparison so that NaN would fail as well. The length must be settled
      // before the events, which are scaled by it and checked against it.
      if (!(s.length > 0.f)) rd.fail(sw, "'length' must be above 0 seconds");
      s.loop = rd.flag(sj, "loop", false, sw);
      s.speed = rd.number(sj, "speed", 1.f, sw);
      if (s.speed < 0.f) rd.fail(sw, "'speed' must not be negative");
      if (sj.contains("speedParameter")) {
        std::string pn = rd.text(sj, "speedParameter", sw);
        // Stays -1 when the key is absent, which means no parameter scales the speed.
        s.speedParameter = d.parameterIndex(pn);
        if (s.speedParameter < 0) rd.fail(sw, "unknown parameter '" + pn + "'");
        if (d.parameters_[static_cast<size_t>(s.speedParameter)].type != ParamType::Float)
          rd.fail(sw, "speed parameter '" + pn + "' must be a float");
      }
      const json& events = rd.list(sj, "events", sw);
      for (size_t ei = 0; ei < events.size(); ++ei) {
        std::string ew = sw + ", event " + std::to_string(ei);
        rd.onlyKeys(events[ei], {"method", "time", "normalizedTime"}, ew);
        Event e;
        e.method = rd.text(events[ei], "method", ew);
        bool abs = events[ei].contains("time"), norm = events[ei].contains("normalizedTime");
        // Equal flags mean both keys or neither were given, and both cases are refused.
        if (abs == norm) rd.fail(ew + " '" + e.method + "'", "give exactly one of 'time' (seconds) or 'normalizedTime'");
        // Events are stored in seconds whichever key was used: normalizedTime 0.25 in a state of
        // length 2 becomes 0.5.
        e.time = abs ? rd.number(events[ei], "time", 0.f, ew) : rd.number(events[ei], "normalizedTime", 0.f, ew) * s.length;
        // The small tolerance lets through a time that rounding put just past the end; the clamp
        // below then brings it back to the length exactly.
        if (e.time < 0.f || e.time > s.length * (1.f + 1e-6f))
          rd.fail(ew + " '" + e.method + "'", "its time lies outside the state's length");
        e.time = std::min(e.time, s.length);
        s.events.push_back(std::move(e));
      }
      // Stable, so events at the same time keep their file order: times 0.5, 0.2, 0.5 become 0.2
      // followed by the two at 0.5 as written.
      std::stable_sort(s.events.begin(), s.events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
      const json& trans = rd.list(sj, "transitions", sw);
      for (size_t ti = 0; ti < trans.size(); ++ti)
        s.transitions.push_back(parseTransition(trans[ti], L, sw + ", transition " + std::to_string(ti), false));
    }
    const json& any = rd.list(lj, "anyState", where);
    for (size_t ti = 0; ti < any.size(); ++ti)
      L.anyState.push_back(parseTransition(any[ti], L, where + ", any-state transition " + std::to_string(ti), true));
    // Without this key the index stays 0, the first state listed, which exists because an empty
    // state list was refused.
    if (lj.contains("default")) {
      std::string def = rd.text(lj, "default", where);
      L.defaultState = L.stateIndex(def);
      if (L.defaultState < 0) rd.fail(where, "default state '" + def + "' is not one of its states");
    }
  }
  return d;
}

}  // namespace ch
