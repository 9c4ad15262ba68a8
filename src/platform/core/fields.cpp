/*
 * Turns JSON values into component fields and back, and words the messages for values that break a
 * rule. Plain values are converted at once, while an object reference is only read as a path and
 * its look-up deferred as a fixup, because the target may not exist yet. setComponentFields drives
 * both stages for a live component: it sets every value first and then runs the fixups. Input that
 * does not fit throws FieldError, and list readers put the item's index before the message.
 */
#include "platform/core/fields.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace ch {

// Keeps messages short: a dump of 61 or more characters becomes its first 57 and three dots, 60 in
// all.
std::string describeJson(const nlohmann::json& j) {
  std::string s = j.dump();
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

// A number written with a fraction part is refused even when it is whole, so 3.0 is not an integer
// here.
int readInt(const nlohmann::json& j) {
  if (!j.is_number_integer()) throw FieldError("expected an integer, got " + describeJson(j));
  // Out-of-range values would otherwise wrap silently.
  if (j.is_number_unsigned()) {
    // Compared as unsigned, since 18446744073709551615 read as an int64_t would be -1 and pass the
    // range test.
    if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
      throw FieldError("integer " + describeJson(j) + " is out of range");
  } else {
    int64_t v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      throw FieldError("integer " + describeJson(j) + " is out of range");
  }
  return j.get<int>();
}

float readFloat(const nlohmann::json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + describeJson(j));
  double v = j.get<double>();
  // Tested as a double, before narrowing: 1e39 has no float value and is refused. A number too
  // small for a float, such as 1e-50, is accepted and becomes 0.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
    throw FieldError("number " + describeJson(j) + " is out of range");
  return static_cast<float>(v);
}

// nullopt means a deliberate null. An empty text is an error, so a forgotten path is not taken for
// "no reference".
std::optional<std::string> readReferencePath(const nlohmann::json& j, const char* what) {
  if (j.is_null()) return std::nullopt;
  if (!j.is_string()) throw FieldError(std::string("expected ") + what + " or null, got " + describeJson(j));
  std::string path = j.get<std::string>();
  if (path.empty()) throw FieldError(std::string("expected ") + what + " or null, got an empty text");
  return path;
}

// `out` must have room for maxCount floats. Only as many as the list holds are written, so a
// caller that allows fewer than maxCount must fill in the rest beforehand. A bad item throws after
// the earlier ones have been written.
void readFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    throw FieldError(std::string("expected ") + what + ", got " + describeJson(j));
  for (size_t i = 0; i < j.size(); ++i) {
    // readFloat would refuse this item too, but its message would not tell which shape the whole
    // value should have.
    if (!j[i].is_number()) throw FieldError(std::string("expected ") + what + ", got " + describeJson(j));
    out[i] = readFloat(j[i]);
  }
}

// The length picks the form: four numbers are a quaternion, and anything else must be three Euler
// angles or it is refused.
Quat readRotation(const nlohmann::json& j) {
  if (j.is_array() && j.size() == 4) {
    float q[4];
    readFloats(j, q, 4, 4, "[x, y, z, w]");
    // A zero quaternion has no direction; normalising it would give NaN.
    if (q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3] < 1e-12f)
      throw FieldError("quaternion " + describeJson(j) + " has no length");
    // The file puts w last while the constructor takes it first. Normalising lets a file give any
    // usable length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
    return glm::normalize(Quat(q[3], q[0], q[1], q[2]));
  }
  float e[3];
  readFloats(j, e, 3, 3, "euler degrees [x, y, z] or a quaternion [x, y, z, w]");
  return euler(e[0], e[1], e[2]);
}

// ---- the plain kinds ----

void FieldTraits<bool>::read(const nlohmann::json& j, bool& out, FieldContext&) {
  if (!j.is_boolean()) throw FieldError("expected true or false, got " + describeJson(j));
  out = j.get<bool>();
}
void FieldTraits<int>::read(const nlohmann::json& j, int& out, FieldContext&) { out = readInt(j); }
void FieldTraits<float>::read(const nlohmann::json& j, float& out, FieldContext&) { out = readFloat(j); }
void FieldTraits<std::string>::read(const nlohmann::json& j, std::string& out, FieldContext&) {
  if (!j.is_string()) throw FieldError("expected a text, got " + describeJson(j));
  out = j.get<std::string>();
}
void FieldTraits<Vec2>::read(const nlohmann::json& j, Vec2& out, FieldContext&) { readFloats(j, &out.x, 2, 2, "[x, y]"); }
void FieldTraits<Vec3>::read(const nlohmann::json& j, Vec3& out, FieldContext&) { readFloats(j, &out.x, 3, 3, "[x, y, z]"); }
void FieldTraits<Color>::read(const nlohmann::json& j, Color& out, FieldContext&) {
  // Set before reading, because readFloats leaves the fourth part alone when only three are given:
  // [1, 0, 0] is an opaque red.
  out.a = 1.f;
  readFloats(j, &out.r, 3, 4, "[r, g, b] or [r, g, b, a]");
}
void FieldTraits<Quat>::read(const nlohmann::json& j, Quat& out, FieldContext&) { out = readRotation(j); }
void FieldTraits<SceneObject*>::read(const nlohmann::json& j, SceneObject*& out, FieldContext& ctx) {
  std::optional<std::string> path = readReferencePath(j, "an object path");
  // The fixup writes through the address of `out`, so the field must stay where it is until the
  // fixup has run. The path is copied, and the scene and object are captured directly, so the
  // context itself may be gone by then.
  ctx.defer(
      [slot = &out, path, &self = ctx.self(), &scene = ctx.scene()] { *slot = path ? resolve(scene, self, *path) : nullptr; });
}

namespace {
// 0.45f shows as 0.45, not 0.449999988.
double shortest(float v) { return std::strtod(shortestFloatText(v).c_str(), nullptr); }
}  // namespace

void FieldTraits<bool>::write(const bool& v, nlohmann::json& out) { out = v; }
void FieldTraits<int>::write(const int& v, nlohmann::json& out) { out = v; }
void FieldTraits<float>::write(const float& v, nlohmann::json& out) { out = shortest(v); }
void FieldTraits<std::string>::write(const std::string& v, nlohmann::json& out) { out = v; }
void FieldTraits<Vec2>::write(const Vec2& v, nlohmann::json& out) { out = nlohmann::json::array({shortest(v.x), shortest(v.y)}); }
void FieldTraits<Vec3>::write(const Vec3& v, nlohmann::json& out) {
  out = nlohmann::json::array({shortest(v.x), shortest(v.y), shortest(v.z)});
}
void FieldTraits<Color>::write(const Color& v, nlohmann::json& out) {
  out = nlohmann::json::array({shortest(v.r), shortest(v.g), shortest(v.b), shortest(v.a)});
}
// The order x, y, z, w is the one readRotation expects of four numbers.
void FieldTraits<Quat>::write(const Quat& v, nlohmann::json& out) {
  out = nlohmann::json::array({shortest(v.x), shortest(v.y), shortest(v.z), shortest(v.w)});
}
// No object is written as null, which read() takes as no reference.
void FieldTraits<SceneObject*>::write(SceneObject* const& v, nlohmann::json& out) {
  if (v) out = v->path();
  else out = nullptr;
}
void FieldTraits<std::vector<bool>>::write(const std::vector<bool>& v, nlohmann::json& out) {
  out = nlohmann::json::array();
  for (bool b : v) out.push_back(b);
}
void makeEmptyList(nlohmann::json& out) { out = nlohmann::json::array(); }
// The reference points into the list's own storage, so fill the item before appending another,
// which may move it.
nlohmann::json& appendListItem(nlohmann::json& list) {
  list.push_back(nullptr);
  return list.back();
}

// Not all or nothing: when a value is refused, plain fields set before it keep their new values,
// and none of the deferred references is resolved.
void setComponentFields(Scene& scene, Component& c, const nlohmann::json& values) {
  if (!values.is_object()) throw FieldError("expected an object of field values, got " + describeJson(values));
  std::vector<FieldContext::Fixup> fixups;
  FieldContext ctx(scene, c.object(), fixups, c.object().path());
  for (auto it = values.begin(); it != values.end(); ++it) {
    const FieldInfo* f = c.type().field(it.key());
    if (!f) throw FieldError("no field '" + it.key() + "' on " + c.typeName());
    f->set(c, it.value(), ctx);
  }
  // Runs in the order deferred, so of two fixups for one field the later wins.
  for (auto& fx : fixups) fx.run();
}

size_t listSize(const nlohmann::json& j) {
  if (!j.is_array()) throw FieldError(std::string("expected a list, got ") + describeJson(j));
  return j.size();
}
// The index is not checked: `j` must be a list and `index` below its listSize().
const nlohmann::json& listItem(const nlohmann::json& j, size_t index) { return j[index]; }

// Items gather in a local list that replaces `out` only at the end, so a bad item leaves `out`
// unchanged.
void FieldTraits<std::vector<bool>>::read(const nlohmann::json& j, std::vector<bool>& out, FieldContext& ctx) {
  if (!j.is_array()) throw FieldError(std::string("expected a list, got ") + describeJson(j));
  std::vector<bool> items;
  for (size_t i = 0; i < j.size(); ++i) {
    bool b = false;
    try {
      FieldTraits<bool>::read(j[i], b, ctx);
    } catch (const FieldError& e) {
      throw FieldError("item " + std::to_string(i) + ": " + e.what());
    }
    items.push_back(b);
  }
  out = std::move(items);
}

namespace {
// Shows the offending value with the stream's six significant digits, so 1234567 appears as
// 1.23457e+06.
std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
// Rule bounds are written by hand (1000000, 0.05), so they are shown whole, not as 1e+06.
std::string bound(double v) {
  char buf[32];
  // Ten significant digits without trailing zeros: 1000000 and 0.05 appear just so.
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}
std::string items(size_t n) { return std::to_string(n) + (n == 1 ? " item" : " items"); }
}  // namespace

// Number rules are worded to follow "must be" and count rules to follow "must hold"; the same
// texts also go into a field's type name.
std::string describeRule(const AtLeast& r) { return bound(r.min) + " or more"; }
std::string describeRule(const Above& r) { return "more than " + bound(r.min); }
std::string describeRule(const Below& r) { return "less than " + bound(r.max); }
std::string describeRule(const AtMost& r) { return bound(r.max) + " or less"; }
std::string describeRule(const Between& r) { return "from " + bound(r.low) + " to " + bound(r.high); }
std::string describeRule(const ItemCount& r) { return "exactly " + items(r.count); }
std::string describeRule(const MinItems& r) { return "at least " + items(r.count); }
std::string describeRule(const MultipleOf& r) { return "a multiple of " + bound(r.step); }
std::string describeRule(const ItemsBetween& r) { return "from " + std::to_string(r.low) + " to " + items(r.high); }
std::string describeRule(const ItemsInGroupsOf& r) { return "items in groups of " + std::to_string(r.size); }

// The outer part is worded first, so y within item 2 gives "item 2: " and then "y: ". The outer
// parts live on the stack of forEachNumber, so the text has to be made while that call is still
// running.
std::string NumberPart::text() const {
  std::string s = outer ? outer->text() : std::string();
  return s + (name ? std::string(name) : "item " + std::to_string(item)) + ": ";
}

// `part` already ends in a colon and a space, or is empty for a lone number: "item 2: y: must be 0
// or more, got -1".
void failRule(const std::string& part, const std::string& rule, double got) {
  throw FieldError(part + "must be " + rule + ", got " + number(got));
}

void failCount(const std::string& rule, size_t got) { throw FieldError("must hold " + rule + ", got " + items(got)); }

namespace {
// Only a whole "." or ".." step at the start makes a path relative; a name that merely begins with
// a dot is looked up from the roots.
SceneObject* lookUp(Scene& scene, SceneObject& self, const std::string& path) {
  if (path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) return self.find(path);
  return scene.findPath(path);
}
}  // namespace

SceneObject* FieldContext::resolveObject(Scene& scene, SceneObject& self, const std::string& path) {
  if (SceneObject* o = lookUp(scene, self, path)) return o;
  // The longest start of the path that leads somewhere, for the message.
  const SceneObject* stop = nullptr;
  // Stays the whole path when no start of it leads anywhere.
  std::string missing = path;
  // Drops one name from the end at a time. For "a/b/c" where only "a" exists, "a/b" fails, then
  // "a" is found and the missing name is "b". Stopping at slash 0 skips an empty start and keeps
  // slash - 1 from wrapping round.
  for (size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0; slash = path.rfind('/', slash - 1)) {
    if (SceneObject* o = lookUp(scene, self, path.substr(0, slash))) {
      stop = o;
      const size_t next = path.find('/', slash + 1);
      missing = path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
      break;
    }
  }
  std::string msg = "no object at '" + path + "'";
  if (stop) msg += " ('" + stop->path() + "' has no child '" + missing + "')";
  throw ReferenceError(msg, stop, missing);
}

Component* FieldContext::resolveComponent(Scene& scene, SceneObject& self, const std::string& path, const std::string& typeName) {
  // Throws rather than returning null, so `o` can be used without a test.
  SceneObject* o = resolveObject(scene, self, path);
  Component* c = o->getComponentByType(typeName);
  if (!c) throw FieldError("object '" + o->path() + "' has no component '" + typeName + "'");
  return c;
}

}  // namespace ch
