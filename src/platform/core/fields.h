#pragma once
// Registration of a component type's editor fields (with their range rules), named methods
// and sequences, and the conversion of scene-file values into fields.  Include this only in
// components' source files.  It needs only the JSON library's forward declarations; a source
// that reads JSON values itself (a custom field) includes <nlohmann/json.hpp>.
//
// Index
//   1. errors and the loading context
//   2. reading values: the kinds of field
//   3. range and sanity rules
//   4. registration: TypeBuilder and CH_REGISTER_COMPONENT
#include <cmath>
#include <concepts>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component_registry.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace ch {

// ================================================================ 1. errors and the loading context

// A field value that does not fit its field; the scene loader adds file, object and field.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A reference whose path leads nowhere; says where the path stopped, so the loader can name
// the prefab that lacks the rest.
struct ReferenceError : FieldError {
  ReferenceError(const std::string& what, const SceneObject* stop, std::string missingPart)
      : FieldError(what), stoppedAt(stop), missing(std::move(missingPart)) {}
  const SceneObject* stoppedAt;  // the last object the path reached, or null
  std::string missing;           // the name it found no child of that name for
};

// What a field setter may use while a scene loads: the object it sits on, and deferred
// resolution of references once every object of the scene exists.
class FieldContext {
 public:
  struct Fixup {
    std::string where;
    std::function<void()> run;
  };
  FieldContext(Scene& scene, SceneObject& self, std::vector<Fixup>& fixups, std::string where)
      : scene_(scene), self_(self), fixups_(fixups), where_(std::move(where)) {}
  Scene& scene() const { return scene_; }
  SceneObject& self() const { return self_; }
  // "." is the object itself, "./a/b" and "../x" are relative to it, anything else is a path from the roots.
  SceneObject* resolveObject(const std::string& path) const { return resolveObject(scene_, self_, path); }
  // The same, for deferred work that outlives this context.  Throws FieldError when nothing is there.
  static SceneObject* resolveObject(Scene& scene, SceneObject& self, const std::string& path);
  // The first component of the named type on the object at `path`; FieldError when there is none.
  static Component* resolveComponent(Scene& scene, SceneObject& self, const std::string& path, const std::string& typeName);
  void defer(std::function<void()> fn) { fixups_.push_back({where_, std::move(fn)}); }

 private:
  Scene& scene_;
  SceneObject& self_;
  std::vector<Fixup>& fixups_;
  std::string where_;
};

// ================================================================ 2. reading values: the kinds of field

std::string describeJson(const nlohmann::json& j);

// Sets each field of `values` (an object of field name: value) on a live component through
// its registered fields and rules, then resolves the references, as the scene loader does;
// FieldError naming the field for a bad value or an unknown name.
void setComponentFields(Scene& scene, Component& c, const nlohmann::json& values);
// Whole numbers that fit an int, and numbers that fit a float; anything else is a FieldError.
int readInt(const nlohmann::json& j);
float readFloat(const nlohmann::json& j);
// A reference is a path or null (no reference).
std::optional<std::string> readReferencePath(const nlohmann::json& j, const char* what);

template <class T>
struct FieldTraits;

// The plain kinds: read() is defined in fields.cpp, so game code compiles against the JSON
// library's forward declarations only.
template <>
struct FieldTraits<bool> {
  static const char* name() { return "flag"; }
  static void read(const nlohmann::json& j, bool& out, FieldContext& ctx);
  static void write(const bool& v, nlohmann::json& out);
};
template <>
struct FieldTraits<int> {
  static const char* name() { return "integer"; }
  static void read(const nlohmann::json& j, int& out, FieldContext& ctx);
  static void write(const int& v, nlohmann::json& out);
};
template <>
struct FieldTraits<float> {
  static const char* name() { return "number"; }
  static void read(const nlohmann::json& j, float& out, FieldContext& ctx);
  static void write(const float& v, nlohmann::json& out);
};
template <>
struct FieldTraits<std::string> {
  static const char* name() { return "text"; }
  static void read(const nlohmann::json& j, std::string& out, FieldContext& ctx);
  static void write(const std::string& v, nlohmann::json& out);
};

void readFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, const char* what);

template <>
struct FieldTraits<Vec2> {
  static const char* name() { return "vector2"; }
  static void read(const nlohmann::json& j, Vec2& out, FieldContext& ctx);
  static void write(const Vec2& v, nlohmann::json& out);
};
template <>
struct FieldTraits<Vec3> {
  static const char* name() { return "vector3"; }
  static void read(const nlohmann::json& j, Vec3& out, FieldContext& ctx);
  static void write(const Vec3& v, nlohmann::json& out);
};
template <>
struct FieldTraits<Color> {
  static const char* name() { return "colour"; }
  static void read(const nlohmann::json& j, Color& out, FieldContext& ctx);
  static void write(const Color& v, nlohmann::json& out);
};
// Euler degrees [x, y, z], or a quaternion [x, y, z, w].
Quat readRotation(const nlohmann::json& j);
template <>
struct FieldTraits<Quat> {
  static const char* name() { return "rotation"; }
  static void read(const nlohmann::json& j, Quat& out, FieldContext& ctx);
  static void write(const Quat& v, nlohmann::json& out);
};

// References are read as paths now and resolved once every object of the scene exists.
// Null is deferred too, so that a later value of the same field (a prefab override) wins.
template <>
struct FieldTraits<SceneObject*> {
  static const char* name() { return "object"; }
  static SceneObject* resolve(Scene& scene, SceneObject& self, const std::string& path) {
    return FieldContext::resolveObject(scene, self, path);
  }
  static void read(const nlohmann::json& j, SceneObject*& out, FieldContext& ctx);
  static void write(SceneObject* const& v, nlohmann::json& out);
};

// The list helpers the templates below use, so they need no JSON definitions either: the
// number of items of a list (FieldError for anything else), and one item.
size_t listSize(const nlohmann::json& j);
const nlohmann::json& listItem(const nlohmann::json& j, size_t index);
// For writing values back: `out` as an empty list, and a new null item at its end.
void makeEmptyList(nlohmann::json& out);
nlohmann::json& appendListItem(nlohmann::json& list);
// Runs `read`, putting "item N: " before the message of a FieldError it throws.
template <class Fn>
void readItem(size_t index, Fn&& read) {
  try {
    read();
  } catch (const FieldError& e) {
    throw FieldError("item " + std::to_string(index) + ": " + e.what());
  }
}

template <class T>
requires std::derived_from<T, Component>
struct FieldTraits<T*> {
  static const char* name() { return T::kTypeName; }
  static T* resolve(Scene& scene, SceneObject& self, const std::string& path) {
    SceneObject* o = FieldContext::resolveObject(scene, self, path);
    T* comp = o->getComponent<T>();
    if (!comp) throw FieldError("object '" + o->path() + "' has no " + T::kTypeName);
    return comp;
  }
  static void read(const nlohmann::json& j, T*& out, FieldContext& ctx) {
    std::optional<std::string> path = readReferencePath(j, (std::string("the path of an object with a ") + T::kTypeName).c_str());
    ctx.defer(
        [slot = &out, path, &self = ctx.self(), &scene = ctx.scene()] { *slot = path ? resolve(scene, self, *path) : nullptr; });
  }
  static void write(T* const& v, nlohmann::json& out) { FieldTraits<SceneObject*>::write(v ? &v->object() : nullptr, out); }
};

// A handle is set from a scene file as the pointer it stands for would be.
template <class T>
struct FieldTraits<Handle<T>> {
  static const char* name() { return FieldTraits<T*>::name(); }
  static Handle<T> resolve(Scene& scene, SceneObject& self, const std::string& path) {
    return FieldTraits<T*>::resolve(scene, self, path);
  }
  static void read(const nlohmann::json& j, Handle<T>& out, FieldContext& ctx) {
    std::optional<std::string> path = readReferencePath(j, "the path of an object");
    ctx.defer(
        [slot = &out, path, &self = ctx.self(), &scene = ctx.scene()] { *slot = path ? resolve(scene, self, *path) : nullptr; });
  }
  static void write(const Handle<T>& v, nlohmann::json& out) { FieldTraits<T*>::write(v.get(), out); }
};

template <class T>
concept ReferenceField = requires(Scene& s, SceneObject& o, const std::string& p) {
  { FieldTraits<T>::resolve(s, o, p) } -> std::convertible_to<T>;
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static std::string nameStr() { return std::string("list of ") + FieldTraits<T>::name(); }
  static const char* name() {
    static const std::string n = nameStr();
    return n.c_str();
  }
  static void read(const nlohmann::json& j, std::vector<T>& out, FieldContext& ctx) {
    const size_t n = listSize(j);
    if constexpr (ReferenceField<T>) {
      // One deferred assignment of the whole list: a later value of the field replaces it
      // without leaving resolutions aimed at the elements of a list that is gone.
      std::vector<std::optional<std::string>> paths;
      for (size_t i = 0; i < n; ++i) readItem(i, [&] { paths.push_back(readReferencePath(listItem(j, i), "a path")); });
      out.assign(paths.size(), nullptr);
      ctx.defer([slot = &out, paths, &self = ctx.self(), &scene = ctx.scene()] {
        std::vector<T> resolved(paths.size(), nullptr);
        for (size_t i = 0; i < paths.size(); ++i)
          readItem(i, [&] {
            if (paths[i]) resolved[i] = FieldTraits<T>::resolve(scene, self, *paths[i]);
          });
        *slot = std::move(resolved);
      });
    } else {
      std::vector<T> items(n);
      for (size_t i = 0; i < n; ++i) readItem(i, [&] { FieldTraits<T>::read(listItem(j, i), items[i], ctx); });
      out = std::move(items);
    }
  }
  static void write(const std::vector<T>& v, nlohmann::json& out) requires requires(const T& item, nlohmann::json& j) {
    FieldTraits<T>::write(item, j);
  }
  {
    makeEmptyList(out);
    for (const T& item : v) FieldTraits<T>::write(item, appendListItem(out));
  }
};
// std::vector<bool> has no element addresses; the game's flag lists are plain lists of flags.
template <>
struct FieldTraits<std::vector<bool>> {
  static const char* name() { return "list of flag"; }
  static void read(const nlohmann::json& j, std::vector<bool>& out, FieldContext& ctx);
  static void write(const std::vector<bool>& v, nlohmann::json& out);
};

// Field kinds that can show their value (as the scene file would write it).
template <class V>
concept WritableField = requires(const V& v, nlohmann::json& j) {
  FieldTraits<V>::write(v, j);
};

// Empties the plain pointers of a reference field (or list) that lead into what is being
// removed; handles need nothing.
using RemovedTest = std::function<bool(const SceneObject*)>;
inline void forgetRemoved(SceneObject*& v, const RemovedTest& gone) {
  if (v && gone(v)) v = nullptr;
}
template <class T>
requires std::derived_from<T, Component>
void forgetRemoved(T*& v, const RemovedTest& gone) {
  if (v && gone(&v->object())) v = nullptr;
}
template <class T>
void forgetRemoved(Handle<T>&, const RemovedTest&) {}
template <class T>
void forgetRemoved(std::vector<T>& v, const RemovedTest& gone) {
  for (T& item : v) forgetRemoved(item, gone);
}

// ================================================================ 3. range and sanity rules
// Given with a field's registration (t.field("radius", &SphereCollider::radius, ch::atLeast(0.f)))
// and checked on the value read before it is stored, so a bad value stops the load with file,
// object and field and never reaches the component.  The same rules check the values a
// component holds whenever it activates (values set in code).
// Number rules apply to a number, to each part of a vector and to each item of a list; count
// rules to the number of items of a list.
struct AtLeast {
  double min;
};
struct Above {
  double min;
};
struct Below {
  double max;
};
struct AtMost {
  double max;
};
struct Between {  // both ends included
  double low, high;
};
struct MultipleOf {  // a whole multiple of `step`
  double step;
};
struct ItemCount {  // a list of exactly `count` items
  size_t count;
};
struct MinItems {
  size_t count;
};
struct ItemsBetween {  // a list of `low` to `high` items, both included
  size_t low, high;
};
struct ItemsInGroupsOf {  // a list whose length is a multiple of `size` (triangles: 3)
  size_t size;
};
inline AtLeast atLeast(double min) { return {min}; }
inline Above above(double min) { return {min}; }
inline Below below(double max) { return {max}; }
inline AtMost atMost(double max) { return {max}; }
inline Between between(double low, double high) { return {low, high}; }
inline MultipleOf multipleOf(double step) { return {step}; }
inline ItemCount itemCount(size_t count) { return {count}; }
inline MinItems minItems(size_t count) { return {count}; }
inline ItemsBetween itemsBetween(size_t low, size_t high) { return {low, high}; }
inline ItemsInGroupsOf itemsInGroupsOf(size_t size) { return {size}; }

// Which rules look at numbers and which at the length of a list.
template <class R>
inline constexpr bool kNumberRule = std::is_same_v<R, AtLeast> || std::is_same_v<R, Above> || std::is_same_v<R, Below> ||
                                    std::is_same_v<R, AtMost> || std::is_same_v<R, Between> || std::is_same_v<R, MultipleOf>;
template <class R>
inline constexpr bool kCountRule = std::is_same_v<R, ItemCount> || std::is_same_v<R, MinItems> ||
                                   std::is_same_v<R, ItemsBetween> || std::is_same_v<R, ItemsInGroupsOf>;

// What the rule asks, for messages and field listings ("0 or more").
std::string describeRule(const AtLeast& r);
std::string describeRule(const Above& r);
std::string describeRule(const Below& r);
std::string describeRule(const AtMost& r);
std::string describeRule(const Between& r);
std::string describeRule(const MultipleOf& r);
std::string describeRule(const ItemCount& r);
std::string describeRule(const MinItems& r);
std::string describeRule(const ItemsBetween& r);
std::string describeRule(const ItemsInGroupsOf& r);
// The FieldError for a number that breaks `rule`; `part` names the vector part or list item.
[[noreturn]] void failRule(const std::string& part, const std::string& rule, double got);
[[noreturn]] void failCount(const std::string& rule, size_t got);

template <class V>
struct IsList : std::false_type {};
template <class V>
struct IsList<std::vector<V>> : std::true_type {};

// Whether a field of type V holds numbers that number rules look at.
template <class V>
inline constexpr bool kHoldsNumbers = std::is_arithmetic_v<V> && !std::is_same_v<V, bool>;
template <>
inline constexpr bool kHoldsNumbers<Vec2> = true;
template <>
inline constexpr bool kHoldsNumbers<Vec3> = true;
template <class V>
inline constexpr bool kHoldsNumbers<std::vector<V>> = kHoldsNumbers<V>;

// Where a number sits in its value, made into text only for a message ("item 2: y: ").
struct NumberPart {
  const NumberPart* outer = nullptr;
  const char* name = nullptr;  // a vector part
  size_t item = 0;             // a list item, when name is null
  std::string text() const;
};

// Calls fn(value, part, bound) for every number in `v`: the number itself, each part of a
// vector, each item of a list.  bound(b) gives a rule's bound as the field stores numbers, so
// 0.01 in a float field is the float 0.01.
template <class V, class Fn>
void forEachNumber(const V& v, const NumberPart* part, Fn&& fn) {
  if constexpr (std::is_same_v<V, float>) {
    fn(static_cast<double>(v), part, [](double b) { return static_cast<double>(static_cast<float>(b)); });
  } else if constexpr (std::is_arithmetic_v<V>) {
    fn(static_cast<double>(v), part, [](double b) { return b; });
  } else if constexpr (std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>) {
    static const char* const names[] = {"x", "y", "z"};
    for (int i = 0; i < V::length(); ++i) {
      NumberPart p{part, names[i]};
      forEachNumber(v[i], &p, fn);
    }
  } else if constexpr (IsList<V>::value) {
    for (size_t i = 0; i < v.size(); ++i) {
      NumberPart p{part, nullptr, i};
      forEachNumber(static_cast<typename V::value_type>(v[i]), &p, fn);
    }
  } else {
    static_assert(IsList<V>::value, "number rules apply to numbers, vectors and lists of them");
  }
}

template <class V, class Pass>
void checkNumbers(const V& v, const std::string& rule, Pass&& pass) {
  forEachNumber(v, nullptr, [&](double x, const NumberPart* part, auto bound) {
    if (!pass(x, bound)) failRule(part ? part->text() : std::string(), rule, x);
  });
}
template <class V>
void checkRule(const AtLeast& r, const V& v) {
  checkNumbers(v, describeRule(r), [&](double x, auto bound) { return x >= bound(r.min); });
}
template <class V>
void checkRule(const Above& r, const V& v) {
  checkNumbers(v, describeRule(r), [&](double x, auto bound) { return x > bound(r.min); });
}
template <class V>
void checkRule(const Below& r, const V& v) {
  checkNumbers(v, describeRule(r), [&](double x, auto bound) { return x < bound(r.max); });
}
template <class V>
void checkRule(const AtMost& r, const V& v) {
  checkNumbers(v, describeRule(r), [&](double x, auto bound) { return x <= bound(r.max); });
}
template <class V>
void checkRule(const Between& r, const V& v) {
  checkNumbers(v, describeRule(r), [&](double x, auto bound) { return x >= bound(r.low) && x <= bound(r.high); });
}
template <class V>
void checkRule(const MultipleOf& r, const V& v) {
  checkNumbers(v, describeRule(r), [&](double x, auto) { return std::fmod(x, r.step) == 0.0; });
}
template <class V>
void checkRule(const ItemCount& r, const V& v) {
  static_assert(IsList<V>::value, "itemCount applies to lists");
  if (v.size() != r.count) failCount(describeRule(r), v.size());
}
template <class V>
void checkRule(const MinItems& r, const V& v) {
  static_assert(IsList<V>::value, "minItems applies to lists");
  if (v.size() < r.count) failCount(describeRule(r), v.size());
}
template <class V>
void checkRule(const ItemsBetween& r, const V& v) {
  static_assert(IsList<V>::value, "itemsBetween applies to lists");
  if (v.size() < r.low || v.size() > r.high) failCount(describeRule(r), v.size());
}
template <class V>
void checkRule(const ItemsInGroupsOf& r, const V& v) {
  static_assert(IsList<V>::value, "itemsInGroupsOf applies to lists");
  if (r.size && v.size() % r.size != 0) failCount(describeRule(r), v.size());
}

template <class V>
inline constexpr bool kIsReferenceList = false;
template <class V>
inline constexpr bool kIsReferenceList<std::vector<V>> = ReferenceField<V>;

// Ranges the engine's own fields share: a place or an offset in the world or on the screen,
// and a size; far wider than any kingdom, so only a slip (1e30) is refused.
inline Between worldPlace() { return between(-1e6, 1e6); }
inline AtMost worldSize() { return atMost(1e5); }

// On activation only the numbers are held to their rules: lists are scene content, and a
// component filled in code copes with a short list itself (the tutorial switches off).
template <class R, class V>
void checkNumberRule(const R& r, const V& v) {
  if constexpr (kNumberRule<R>) checkRule(r, v);
}

// A list of references is read as its paths; count rules look at the paths.
template <class T>
struct PendingReferences {
  std::vector<std::optional<std::string>> paths;
  size_t size() const { return paths.size(); }
};
template <class V>
struct IsList<PendingReferences<V>> : std::true_type {};

// ================================================================ 4. registration: TypeBuilder and CH_REGISTER_COMPONENT

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  // An editor field that scene files may set, with the range rules its value must keep.
  // Works with members of base classes too.
  template <class V, class Owner, class... Rules>
  TypeBuilder& field(const std::string& name, V Owner::*member, Rules... rules) {
    static_assert(std::is_base_of_v<Owner, T>);
    if (type_.field(name)) throw std::logic_error(type_.name + ": field '" + name + "' registered twice");
    std::string typeName = FieldTraits<V>::name();
    ((typeName += ", " + describeRule(rules)), ...);
    FieldInfo info{name, typeName, {}, {}};
    info.holdsNumbers = kHoldsNumbers<V>;
    info.isList = IsList<V>::value;
    info.numberRules = (0 + ... + (kNumberRule<Rules> ? 1 : 0));
    info.countRules = (0 + ... + (kCountRule<Rules> ? 1 : 0));
    if constexpr (ReferenceField<V>) {
      static_assert(sizeof...(Rules) == 0, "a single reference takes no rules");
      info.set = [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
        FieldTraits<V>::read(j, static_cast<T&>(c).*member, ctx);
      };
    } else if constexpr (kIsReferenceList<V>) {
      using Item = typename V::value_type;
      static_assert((kCountRule<Rules> && ...), "a list of references takes count rules only");
      info.set = [member, rules...](Component& c, const nlohmann::json& j, FieldContext& ctx) {
        PendingReferences<Item> pending;
        const size_t n = listSize(j);
        for (size_t i = 0; i < n; ++i) readItem(i, [&] { pending.paths.push_back(readReferencePath(listItem(j, i), "a path")); });
        (checkRule(rules, pending), ...);
        // One deferred assignment of the whole list: a later value of the field replaces it
        // without leaving resolutions aimed at the elements of a list that is gone.
        ctx.defer(
            [slot = &(static_cast<T&>(c).*member), paths = std::move(pending.paths), &self = ctx.self(), &scene = ctx.scene()] {
              V resolved(paths.size(), nullptr);
              for (size_t i = 0; i < paths.size(); ++i)
                readItem(i, [&] {
                  if (paths[i]) resolved[i] = FieldTraits<Item>::resolve(scene, self, *paths[i]);
                });
              *slot = std::move(resolved);
            });
      };
    } else {
      info.set = [member, rules...](Component& c, const nlohmann::json& j, FieldContext& ctx) {
        V value{};
        FieldTraits<V>::read(j, value, ctx);
        (checkRule(rules, value), ...);
        static_cast<T&>(c).*member = std::move(value);
      };
      if constexpr ((kNumberRule<Rules> || ...))
        info.check = [member, rules...](const Component& c) {
          const V& v = static_cast<const T&>(c).*member;
          (checkNumberRule(rules, v), ...);
        };
    }
    if constexpr (ReferenceField<V> || kIsReferenceList<V>)
      info.forget = [member](Component& c, const RemovedTest& gone) { forgetRemoved(static_cast<T&>(c).*member, gone); };
    if constexpr (WritableField<V>)
      info.get = [member](const Component& c, nlohmann::json& out) {
        FieldTraits<V>::write(static_cast<const T&>(c).*member, out);
      };
    type_.fields.push_back(std::move(info));
    return *this;
  }
  // A field whose value a function of the component takes (for values that need work when set).
  TypeBuilder& custom(const std::string& name, const std::string& typeName,
                      std::function<void(T&, const nlohmann::json&, FieldContext&)> set) {
    if (type_.field(name)) throw std::logic_error(type_.name + ": field '" + name + "' registered twice");
    type_.fields.push_back({name,
                            typeName,
                            [set](Component& c, const nlohmann::json& j, FieldContext& ctx) { set(static_cast<T&>(c), j, ctx); },
                            {}});
    return *this;
  }
  template <class Owner>
  TypeBuilder& method(const std::string& name, void (Owner::*fn)()) {
    static_assert(std::is_base_of_v<Owner, T>);
    if (type_.method(name)) throw std::logic_error(type_.name + ": method '" + name + "' registered twice");
    type_.methods.push_back({name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class Owner>
  TypeBuilder& sequence(const std::string& name, Sequence (Owner::*fn)()) {
    static_assert(std::is_base_of_v<Owner, T>);
    if (type_.sequence(name)) throw std::logic_error(type_.name + ": sequence '" + name + "' registered twice");
    type_.sequences.push_back({name, [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

 private:
  ComponentType& type_;
};

// The description of component type T, made once from its registration body.
template <class T>
ComponentType describeComponentType(const char* name, void (*describe)(TypeBuilder<T>&)) {
  ComponentType t;
  t.name = name;
  t.cppType = typeid(T);
  t.create = [] { return std::unique_ptr<Component>(new T()); };
  TypeBuilder<T> b(t);
  describe(b);
  return t;
}

}  // namespace ch

// In the component's source file, followed by the body that registers fields and methods
// on `t`.  Must stand in the namespace of the component class.  This describes the type; the
// library's list of components (registerPlatformComponents, registerGameComponents) makes
// scene files able to name it.
#define CH_REGISTER_COMPONENT(Type)                                                                      \
  static void ch_describe_##Type(::ch::TypeBuilder<Type>& t);                                            \
  const ::ch::ComponentType& Type::staticType() {                                                        \
    static const ::ch::ComponentType ty = ::ch::describeComponentType<Type>(#Type, &ch_describe_##Type); \
    return ty;                                                                                           \
  }                                                                                                      \
  static void ch_describe_##Type([[maybe_unused]] ::ch::TypeBuilder<Type>& t)
