#include "platform/anim/animator_definition.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/fields.h"

namespace ch {

namespace {

using json = nlohmann::json;

[[noreturn]] void fail(const std::string& source, const std::string& where, const std::string& what) {
  throw std::runtime_error(source + ": " + (where.empty() ? "" : where + ": ") + what);
}

// Every key must be one we read: a misspelt key would otherwise be silently ignored.
void onlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& source, const std::string& where) {
  if (!j.is_object()) fail(source, where, "expected an object, got " + describeJson(j));
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
      fail(source, where, "unknown key '" + it.key() + "'");
}

std::string text(const json& j, const char* key, const std::string& source, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) fail(source, where, std::string("'") + key + "' is missing");
  if (!it->is_string() || it->get<std::string>().empty())
    fail(source, where, std::string("'") + key + "' must be a non-empty text, got " + describeJson(*it));
  return it->get<std::string>();
}

float number(const json& j, const char* key, float fallback, const std::string& source, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) fail(source, where, std::string("'") + key + "' must be a number, got " + describeJson(*it));
  float v = it->get<float>();
  if (!std::isfinite(v)) fail(source, where, std::string("'") + key + "' must be finite");
  return v;
}

bool flag(const json& j, const char* key, bool fallback, const std::string& source, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_boolean()) fail(source, where, std::string("'") + key + "' must be true or false, got " + describeJson(*it));
  return it->get<bool>();
}

const json& list(const json& j, const char* key, const std::string& source, const std::string& where) {
  static const json empty = json::array();
  auto it = j.find(key);
  if (it == j.end()) return empty;
  if (!it->is_array()) fail(source, where, std::string("'") + key + "' must be a list, got " + describeJson(*it));
  return *it;
}

}  // namespace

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

AnimatorDefinition AnimatorDefinition::parse(const json& j, const std::string& src) {
  AnimatorDefinition d;
  d.source_ = src;
  onlyKeys(j, {"parameters", "layers"}, src, "");

  // ---- parameters ----
  const json& params = list(j, "parameters", src, "");
  for (size_t i = 0; i < params.size(); ++i) {
    const json& pj = params[i];
    std::string where = "parameter " + std::to_string(i);
    onlyKeys(pj, {"name", "type", "default"}, src, where);
    Parameter p;
    p.name = text(pj, "name", src, where);
    where = "parameter '" + p.name + "'";
    std::string type = text(pj, "type", src, where);
    if (type == "bool") p.type = ParamType::Bool;
    else if (type == "float") p.type = ParamType::Float;
    else if (type == "int") p.type = ParamType::Int;
    else if (type == "trigger") p.type = ParamType::Trigger;
    else fail(src, where, "type '" + type + "' is not one of bool, float, int, trigger");
    if (auto it = pj.find("default"); it != pj.end()) {
      switch (p.type) {
        case ParamType::Bool:
        case ParamType::Trigger:
          if (!it->is_boolean()) fail(src, where, "'default' must be true or false");
          p.defaultValue = it->get<bool>() ? 1.f : 0.f;
          break;
        case ParamType::Int:
          if (!it->is_number_integer()) fail(src, where, "'default' must be a whole number");
          p.defaultValue = static_cast<float>(it->get<int>());
          break;
        case ParamType::Float: p.defaultValue = number(pj, "default", 0.f, src, where); break;
      }
    }
    if (d.parameterIndex_.count(p.name)) fail(src, where, "declared twice");
    d.parameterIndex_[p.name] = static_cast<int>(d.parameters_.size());
    d.parameters_.push_back(std::move(p));
  }

  // ---- layers: names first, so transitions may name states declared later ----
  const json& layers = list(j, "layers", src, "");
  if (layers.empty()) fail(src, "", "no layers");
  for (size_t li = 0; li < layers.size(); ++li) {
    const json& lj = layers[li];
    std::string where = "layer " + std::to_string(li);
    onlyKeys(lj, {"name", "weight", "default", "states", "anyState"}, src, where);
    Layer L;
    L.name = text(lj, "name", src, where);
    where = "layer '" + L.name + "'";
    if (d.layerIndex(L.name) >= 0) fail(src, where, "declared twice");
    L.defaultWeight = number(lj, "weight", li == 0 ? 1.f : 0.f, src, where);
    if (L.defaultWeight < 0.f || L.defaultWeight > 1.f) fail(src, where, "'weight' must lie within 0..1");
    const json& states = list(lj, "states", src, where);
    if (states.empty()) fail(src, where, "no states");
    for (size_t si = 0; si < states.size(); ++si) {
      State s;
      std::string sw = where + ", state " + std::to_string(si);
      onlyKeys(states[si], {"name", "length", "loop", "speed", "speedParameter", "events", "transitions"}, src, sw);
      s.name = text(states[si], "name", src, sw);
      if (L.stateIndex(s.name) >= 0) fail(src, where + ", state '" + s.name + "'", "declared twice");
      L.states.push_back(std::move(s));
    }
    d.layers_.push_back(std::move(L));
  }

  auto parseTransition = [&](const json& tj, Layer& L, const std::string& where, bool anyState) {
    onlyKeys(tj, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"}, src, where);
    Transition t;
    std::string to = text(tj, "to", src, where);
    t.to = L.stateIndex(to);
    if (t.to < 0) fail(src, where, "unknown state '" + to + "' in layer '" + L.name + "'");
    std::string tw = where + " to '" + to + "'";
    if (tj.contains("exitTime")) {
      t.hasExitTime = true;
      t.exitTime = number(tj, "exitTime", 1.f, src, tw);
      if (t.exitTime < 0.f) fail(src, tw, "'exitTime' must not be negative");
    }
    t.duration = number(tj, "duration", 0.f, src, tw);
    if (t.duration < 0.f) fail(src, tw, "'duration' must not be negative");
    t.offset = number(tj, "offset", 0.f, src, tw);
    if (t.offset < 0.f || t.offset > 1.f) fail(src, tw, "'offset' must lie within 0..1");
    t.canTransitionToSelf = flag(tj, "canTransitionToSelf", false, src, tw);
    if (t.canTransitionToSelf && !anyState) fail(src, tw, "'canTransitionToSelf' belongs to any-state transitions");
    const json& conds = list(tj, "conditions", src, tw);
    for (size_t ci = 0; ci < conds.size(); ++ci) {
      const json& cj = conds[ci];
      std::string cw = tw + ", condition " + std::to_string(ci);
      onlyKeys(cj, {"parameter", "is", "greater", "less", "equals", "notEquals"}, src, cw);
      std::string pname = text(cj, "parameter", src, cw);
      Condition c;
      c.parameter = d.parameterIndex(pname);
      if (c.parameter < 0) fail(src, cw, "unknown parameter '" + pname + "'");
      const Parameter& p = d.parameters_[static_cast<size_t>(c.parameter)];
      int tests = static_cast<int>(cj.contains("is")) + cj.contains("greater") + cj.contains("less") + cj.contains("equals") +
                  cj.contains("notEquals");
      if (tests > 1) fail(src, cw, "give one test of 'is', 'greater', 'less', 'equals', 'notEquals'");
      if (p.type == ParamType::Bool || p.type == ParamType::Trigger) {
        if (tests == 1 && !cj.contains("is")) fail(src, cw, "parameter '" + pname + "' takes the test 'is'");
        bool want = flag(cj, "is", true, src, cw);
        if (p.type == ParamType::Trigger && !want) fail(src, cw, "a trigger can only be tested as set");
        c.test = want ? Test::If : Test::IfNot;
      } else {
        if (tests == 0) fail(src, cw, "parameter '" + pname + "' needs a test: 'greater', 'less', 'equals' or 'notEquals'");
        if (cj.contains("is")) fail(src, cw, "'is' is for bool and trigger parameters");
        if (p.type == ParamType::Float && (cj.contains("equals") || cj.contains("notEquals")))
          fail(src, cw, "float parameter '" + pname + "' is tested with 'greater' or 'less'");
        if (cj.contains("greater")) c.test = Test::Greater, c.threshold = number(cj, "greater", 0.f, src, cw);
        if (cj.contains("less")) c.test = Test::Less, c.threshold = number(cj, "less", 0.f, src, cw);
        if (cj.contains("equals")) c.test = Test::Equals, c.threshold = number(cj, "equals", 0.f, src, cw);
        if (cj.contains("notEquals")) c.test = Test::NotEquals, c.threshold = number(cj, "notEquals", 0.f, src, cw);
      }
      t.conditions.push_back(c);
    }
    if (t.conditions.empty() && !t.hasExitTime)
      fail(src, tw, "needs conditions or an 'exitTime' (it would be taken at once, every frame)");
    return t;
  };

  for (size_t li = 0; li < layers.size(); ++li) {
    const json& lj = layers[li];
    Layer& L = d.layers_[li];
    std::string where = "layer '" + L.name + "'";
    const json& states = list(lj, "states", src, where);
    for (size_t si = 0; si < states.size(); ++si) {
      const json& sj = states[si];
      State& s = L.states[si];
      std::string sw = "state '" + s.name + "'";
      if (li > 0) sw = where + ", " + sw;
      s.length = number(sj, "length", 1.f, src, sw);
      if (!(s.length > 0.f)) fail(src, sw, "'length' must be above 0 seconds");
      s.loop = flag(sj, "loop", false, src, sw);
      s.speed = number(sj, "speed", 1.f, src, sw);
      if (s.speed < 0.f) fail(src, sw, "'speed' must not be negative");
      if (sj.contains("speedParameter")) {
        std::string pn = text(sj, "speedParameter", src, sw);
        s.speedParameter = d.parameterIndex(pn);
        if (s.speedParameter < 0) fail(src, sw, "unknown parameter '" + pn + "'");
        if (d.parameters_[static_cast<size_t>(s.speedParameter)].type != ParamType::Float)
          fail(src, sw, "speed parameter '" + pn + "' must be a float");
      }
      const json& events = list(sj, "events", src, sw);
      for (size_t ei = 0; ei < events.size(); ++ei) {
        std::string ew = sw + ", event " + std::to_string(ei);
        onlyKeys(events[ei], {"method", "time", "normalizedTime"}, src, ew);
        Event e;
        e.method = text(events[ei], "method", src, ew);
        bool abs = events[ei].contains("time"), norm = events[ei].contains("normalizedTime");
        if (abs == norm) fail(src, ew + " '" + e.method + "'", "give exactly one of 'time' (seconds) or 'normalizedTime'");
        e.time = abs ? number(events[ei], "time", 0.f, src, ew) : number(events[ei], "normalizedTime", 0.f, src, ew) * s.length;
        if (e.time < 0.f || e.time > s.length * (1.f + 1e-6f))
          fail(src, ew + " '" + e.method + "'", "its time lies outside the state's length");
        e.time = std::min(e.time, s.length);
        s.events.push_back(std::move(e));
      }
      std::stable_sort(s.events.begin(), s.events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
      const json& trans = list(sj, "transitions", src, sw);
      for (size_t ti = 0; ti < trans.size(); ++ti)
        s.transitions.push_back(parseTransition(trans[ti], L, sw + ", transition " + std::to_string(ti), false));
    }
    const json& any = list(lj, "anyState", src, where);
    for (size_t ti = 0; ti < any.size(); ++ti)
      L.anyState.push_back(parseTransition(any[ti], L, where + ", any-state transition " + std::to_string(ti), true));
    if (lj.contains("default")) {
      std::string def = text(lj, "default", src, where);
      L.defaultState = L.stateIndex(def);
      if (L.defaultState < 0) fail(src, where, "default state '" + def + "' is not one of its states");
    }
  }
  return d;
}

}  // namespace ch
