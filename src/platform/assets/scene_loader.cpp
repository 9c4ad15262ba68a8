// Scene and prefab files -> scene objects (the format is in scene_loader.h and
// docs/scene-format.md).
//
// Index
//   1. names and messages   the allowed keys, close-name suggestions, where a fault lies
//   2. the builder          one pass over a file: objects, prefab instances (with their cycle
//                           check), tags; then the deferred references
//        object values      tag, layer, placement, active flag, children
//        components         types by name from the runtime's registry, fields with their rules
//        prefab overrides   child paths inside an instance, components by type and index
//   3. public               load, loadIndex, instantiate (undone whole on failure)
#include "platform/assets/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "platform/assets/asset_root.h"
#include "platform/assets/build_list.h"
#include "platform/assets/json_file.h"
#include "platform/assets/scene_settings.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace ch {

namespace {

using nlohmann::json;

// ============================================================ names and messages

const std::vector<std::string> kSceneKeys = {"tags", "settings", "objects"};
// A prefab file holds one "object", where a scene holds a list of "objects".
const std::vector<std::string> kPrefabKeys = {"tags", "object"};
const std::vector<std::string> kObjectKeys = {"name",     "tag",   "active",     "layer",   "position",
                                              "rotation", "scale", "components", "children"};
// The keys of a plain object plus "prefab" and "overrides". A new object key must be added to both
// lists if instances are to accept it too.
const std::vector<std::string> kInstanceKeys = {"prefab",   "name",  "tag",       "active",     "layer",   "position",
                                                "rotation", "scale", "overrides", "components", "children"};
// There is no "name" or "children" here, so an override can change an object inside the instance
// but cannot rename it or add objects below it.
const std::vector<std::string> kOverrideKeys = {"active", "tag", "layer", "position", "rotation", "scale", "components"};
// The instance's own tag, layer, placement and active flag are written directly on the instance,
// so the "." override is left with components alone.
const std::vector<std::string> kRootOverrideKeys = {"components"};
const std::vector<std::string> kComponentKeys = {"type", "enabled", "fields"};
// Valid layers are 0 to 31.
constexpr int kLayerCount = 32;

std::string join(const std::vector<std::string>& items, const char* sep = ", ") {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? sep : "") + items[i];
  return out;
}

// The number of single-letter insertions, removals and replacements that turn a into b, ignoring
// case. Only one row of the table is kept: before pass i, row[j] is the distance from the first i
// - 1 letters of a to the first j letters of b. Two swapped letters cost 2, so "tga" is 2 away
// from "tag".
size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // diag holds the previous row's value at j - 1, which row[j - 1] no longer has once it is
    // overwritten; up saves row[j] for the next step for the same reason.
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t up = row[j];
      // The casts are needed because std::tolower is undefined for negative char values, which
      // letters outside ASCII can have.
      bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

// Suggestions for a misspelt name, nearest first, with ties in alphabetical order and at most five
// in all. An empty result is normal and means nothing is close enough to suggest.
std::vector<std::string> closeNames(const std::string& wanted, const std::vector<std::string>& known) {
  std::vector<std::pair<size_t, std::string>> scored;
  // Short names may differ by 2 and longer ones by a third of their length: "positon" has 7
  // letters and a limit of 2, so "position" at distance 1 is offered, while a 12-letter name has a
  // limit of 4.
  size_t limit = std::max<size_t>(2, wanted.size() / 3);
  for (const auto& k : known) {
    size_t d = editDistance(wanted, k);
    if (d <= limit) scored.push_back({d, k});
  }
  std::sort(scored.begin(), scored.end());
  std::vector<std::string> out;
  for (size_t i = 0; i < scored.size() && i < 5; ++i) out.push_back(scored[i].second);
  return out;
}

[[noreturn]] void fail(const std::string& message) { throw SceneLoadError(message); }

// Where the definitions being read come from: the file, and for prefab contents, the chain
// of instances that brought them in.
struct Origin {
  std::string file;
  // Empty for definitions written directly in the file. For prefab contents it reads like "
  // (prefab instance 'Camp/Tree' in scenes/a.json)", and a nested prefab appends the outer text,
  // so the chain runs from the innermost instance outward.
  std::string via;
  std::string at(const std::string& objectPath) const { return file + via + ": object '" + objectPath + "'"; }
};

// Names an object by position until its real name has been read: the third root is "[2]", and the
// third child of Camp is "Camp/[2]".
std::string childLabel(const SceneObject* parent, size_t index) {
  return (parent ? parent->path() + "/" : std::string()) + "[" + std::to_string(index) + "]";
}

// Throws at the first key that is not allowed, with the nearest allowed key if there is one and
// then the full list. The definition must already be known to be an object.
void checkKeys(const json& def, const std::vector<std::string>& allowed, const std::string& where, const char* what) {
  for (auto it = def.begin(); it != def.end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
      std::string msg = where + ": unknown key '" + it.key() + "'";
      auto close = closeNames(it.key(), allowed);
      if (!close.empty()) msg += " (did you mean '" + close.front() + "'?)";
      fail(msg + "; " + what + " may have: " + join(allowed));
    }
}

// A '/' is refused because paths are split at it, so an object with such a name could not be
// reached by a reference or an override.
std::string readName(const json& def, const std::string& where) {
  auto it = def.find("name");
  if (it == def.end()) fail(where + ": name: missing; every object needs a name");
  if (!it->is_string()) fail(where + ": name: expected a text, got " + describeJson(*it));
  std::string name = it->get<std::string>();
  if (name.empty()) fail(where + ": name: an object name cannot be empty");
  if (name.find('/') != std::string::npos) fail(where + ": name: '" + name + "' contains '/', which separates names in paths");
  return name;
}

// "tree" -> prefabs/tree.json; anything with a '/' or ending in .json is a file under the root.
std::string prefabFile(const std::string& name) {
  // A name with a '/' is used exactly as written, without adding ".json": "trees/oak" stays
  // "trees/oak". "oak.json" is looked for directly under the root, not in prefabs/.
  bool isPath = name.find('/') != std::string::npos || (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0);
  return isPath ? name : "prefabs/" + name + ".json";
}

// ============================================================ the builder

class Builder {
 public:
  // One Builder serves one load or one instantiate. Building the objects must come first and
  // runFixups after it, with the scene's beginBuild called before both. After an exception the
  // Builder is not used for building again, so its stack and lists are not unwound.
  explicit Builder(Scene& scene) : scene_(scene) {}

  void loadScene(const std::filesystem::path& full, const std::string& shown) {
    json doc = readJsonFile(full, shown);
    if (!doc.is_object()) fail(shown + ": expected a scene { \"objects\": [...] }, got " + describeJson(doc));
    checkKeys(doc, kSceneKeys, shown, "a scene file");
    // Tags are declared before any object is built, because applyObjectKeys refuses a tag the
    // scene does not know yet.
    if (auto it = doc.find("tags"); it != doc.end()) declareTags(*it, shown);
    if (auto it = doc.find("settings"); it != doc.end()) scene_.system<SceneSettings>().assign(*it, shown);
    auto objects = doc.find("objects");
    if (objects == doc.end()) fail(shown + ": objects: missing; a scene lists its objects in \"objects\": [...]");
    if (!objects->is_array()) fail(shown + ": objects: expected a list of objects, got " + describeJson(*objects));
    Origin origin{shown, {}};
    for (size_t i = 0; i < objects->size(); ++i) buildEntry((*objects)[i], nullptr, origin, i, std::nullopt);
  }

  SceneObject& instantiate(const std::string& prefab, SceneObject* parent) {
    // The nested braces make a JSON object with the single key "prefab", so an instance made from
    // code takes the same path, with the same checks, as one written in a scene file.
    json def = {{"prefab", prefab}};
    Origin origin{"instantiate('" + prefab + "')", {}};
    // The index is only used to label the object in messages; it is the position the new object
    // will take among its siblings.
    return buildEntry(def, parent, origin, parent ? static_cast<size_t>(parent->childCount()) : scene_.roots().size(),
                      std::nullopt);
  }

  // References resolve now that every object exists.
  void runFixups() {
    for (size_t i = 0; i < fixups_.size(); ++i) {
      try {
        fixups_[i].run();
      } catch (const ReferenceError& e) {
        // The reference's message may be extended with the prefab that lacks the object, when the
        // path broke off inside an instance.
        fail(fixups_[i].where + ": " + e.what() + brokenPrefab(e));
      } catch (const FieldError& e) {
        fail(fixups_[i].where + ": " + e.what());
      } catch (const SceneLoadError&) {
        throw;
      } catch (const std::exception& e) {
        fail(fixups_[i].where + ": " + e.what());
      }
    }
    fixups_.clear();
  }

  // When a path ends inside a prefab instance, the prefab is what lacks the object: named, so
  // the designer opens that file rather than the one holding the reference.
  std::string brokenPrefab(const ReferenceError& e) const {
    // Walks up from the object where the search stopped to the nearest instance root, so with
    // nested prefabs the inner file is named. If stoppedAt is null or no ancestor is an instance,
    // the message gets no addition.
    for (const SceneObject* o = e.stoppedAt; o; o = o->parent()) {
      auto it = instanceFiles_.find(o);
      if (it != instanceFiles_.end())
        return "; '" + o->path() + "' is an instance of prefab " + it->second + ", which has no '" + e.missing + "' there";
    }
    return {};
  }

  // Parents are created before their children, so after a failed instantiate this is the root of
  // everything made. It is null when the failure came before the first object.
  SceneObject* firstCreated() const { return firstCreated_; }

 private:
  void declareTags(const json& tags, const std::string& file) {
    if (!tags.is_array()) fail(file + ": tags: expected a list of tag names, got " + describeJson(tags));
    for (size_t i = 0; i < tags.size(); ++i) {
      if (!tags[i].is_string() || tags[i].get<std::string>().empty())
        fail(file + ": tags: item " + std::to_string(i) + ": expected a tag name, got " + describeJson(tags[i]));
      scene_.declareTag(tags[i].get<std::string>());
    }
  }

  // Objects are created only through here, so that firstCreated_ is recorded.
  SceneObject& create(const std::string& name, SceneObject* parent) {
    SceneObject* o = scene_.createObject(name, parent);
    if (!firstCreated_) firstCreated_ = o;
    return *o;
  }

  // The common entry for roots, children and prefab contents. Because a prefab's object comes
  // through here as well, it may itself be an instance of another prefab; nameOverride then
  // carries the outer instance's name down to the object that is finally created.
  SceneObject& buildEntry(const json& def, SceneObject* parent, const Origin& origin, size_t index,
                          const std::optional<std::string>& nameOverride) {
    if (!def.is_object())
      fail(origin.at(childLabel(parent, index)) + ": expected an object definition { \"name\": ... }, got " + describeJson(def));
    if (def.contains("prefab")) return buildInstance(def, parent, origin, index, nameOverride);
    return buildPlain(def, parent, origin, index, nameOverride);
  }

  SceneObject& buildPlain(const json& def, SceneObject* parent, const Origin& origin, size_t index,
                          const std::optional<std::string>& nameOverride) {
    const std::string label = childLabel(parent, index);
    // Tested before the object is created. Instances need no test of their own, because a chain of
    // prefabs ends in a plain object that passes through here.
    if (parent && parent->depth() + 1 > SceneObject::kMaxLoadedDepth)
      fail(origin.at(label) + ": children are nested more than " + std::to_string(SceneObject::kMaxLoadedDepth) + " levels deep");
    // The definition's own name is required and checked even when an instance overrides it.
    std::string name = readName(def, origin.at(label));
    SceneObject& obj = create(nameOverride.value_or(name), parent);
    // The keys are checked after creation so that the message can give the object's real path
    // instead of an index.
    checkKeys(def, kObjectKeys, origin.at(obj.path()), "an object");
    applyObjectKeys(obj, def, origin);
    addComponents(obj, def, origin);
    applyActive(obj, def, origin);
    addChildren(obj, def, origin);
    return obj;
  }

  SceneObject& buildInstance(const json& def, SceneObject* parent, const Origin& origin, size_t index,
                             const std::optional<std::string>& nameOverride) {
    std::string label = childLabel(parent, index);
    const json& prefabValue = def["prefab"];
    if (!prefabValue.is_string() || prefabValue.get<std::string>().empty())
      fail(origin.at(label) + ": prefab: expected a prefab name or file, got " + describeJson(prefabValue));
    const std::string prefab = prefabValue.get<std::string>();
    std::optional<std::string> name = nameOverride;
    if (def.contains("name")) {
      std::string own = readName(def, origin.at(label));
      // A name passed in from an outer instance wins over the one written here, though the written
      // one has still been checked.
      if (!name) name = own;
    }
    if (name) label = (parent ? parent->path() + "/" : std::string()) + *name;
    checkKeys(def, kInstanceKeys, origin.at(label), "a prefab instance");

    auto [file, objectDef] = loadPrefab(prefab, origin.at(label));
    // The definition lives in prefabs_, so this reference stays valid while the nested builds
    // below load further prefabs.
    const json& object = *objectDef;
    // Without a name from any instance, the label uses the prefab object's own name. This is only
    // for messages, so a bad name is skipped here and reported when the object is built.
    if (!name && object.is_object() && object.contains("name") && object["name"].is_string())
      label = (parent ? parent->path() + "/" : std::string()) + object["name"].get<std::string>();
    // Only prefabs still being built are on the stack, so using one prefab twice side by side is
    // fine. If a.json contains b.json and b.json contains a.json, the stack is a, b when a comes
    // up again, and the message shows a -> b -> a.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), file) != prefabStack_.end()) {
      std::vector<std::string> chain(prefabStack_.begin(), prefabStack_.end());
      chain.push_back(file);
      fail(origin.at(label) + ": prefab: '" + prefab + "' includes itself: " + join(chain, " -> "));
    }

    prefabStack_.push_back(file);
    // Faults in the prefab's contents are reported against the prefab file, with the instance that
    // brought it in. The instance's own values below use the outer origin, because they are
    // written in the outer file.
    Origin inner{file, " (prefab instance '" + label + "' in " + origin.file + origin.via + ")"};
    SceneObject& root = buildEntry(object, parent, inner, index, name);
    prefabStack_.pop_back();
    // emplace keeps an existing entry. When the prefab's object is itself an instance, both calls
    // return the same root, and the inner file recorded first stays.
    instanceFiles_.emplace(&root, file);

    // The instance's own values come after everything the prefab set.
    applyObjectKeys(root, def, origin);
    // Overrides run before the instance's own components and children are added, so child paths
    // and indexes such as "Type[1]" refer to what the prefab brought in.
    if (auto it = def.find("overrides"); it != def.end()) applyOverrides(root, *it, origin);
    addComponents(root, def, origin);
    addChildren(root, def, origin);
    applyActive(root, def, origin);
    return root;
  }

  // The prefab's file (as shown in messages, also its identity) and its object definition.
  std::pair<std::string, const json*> loadPrefab(const std::string& prefab, const std::string& where) {
    const AssetRoot& root = scene_.runtime().service<AssetRoot>();
    std::filesystem::path full = root.resolve(prefabFile(prefab), where + ": prefab");
    // The path is normalized before it becomes the key, so "tree" and "prefabs/tree.json" share
    // one cache entry and the cycle check sees them as the same prefab.
    std::string file = root.shown(full);
    auto cached = prefabs_.find(file);
    // A cached file has already passed every check below and its tags are already declared in this
    // scene, so nothing is repeated.
    if (cached != prefabs_.end()) return {file, &cached->second["object"]};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec))
      fail(where + ": prefab: no prefab '" + prefab + "' (looked for " + prefabFile(prefab) + " under " + root.get().string() +
           ")");
    json doc = readJsonFile(full, file);
    if (!doc.is_object()) fail(file + ": expected a prefab { \"object\": {...} }, got " + describeJson(doc));
    checkKeys(doc, kPrefabKeys, file, "a prefab file");
    if (auto it = doc.find("tags"); it != doc.end()) declareTags(*it, file);
    if (!doc.contains("object")) fail(file + ": object: missing; a prefab holds its object in \"object\": {...}");
    // The pointer is taken from the stored copy, since doc has been moved away and ends with this
    // call.
    return {file, &prefabs_.emplace(file, std::move(doc)).first->second["object"]};
  }

  // ---------------------------------------------------------------- object values

  void applyObjectKeys(SceneObject& obj, const json& def, const Origin& origin) {
    const std::string where = origin.at(obj.path());
    if (auto it = def.find("tag"); it != def.end()) {
      if (!it->is_string()) fail(where + ": tag: expected a tag name, got " + describeJson(*it));
      std::string tag = it->get<std::string>();
      // Known tags include those declared by the scene file and by each prefab loaded so far.
      if (!scene_.knowsTag(tag)) fail(where + ": tag: unknown tag '" + tag + "'; declare it in the file's \"tags\" list");
      obj.setTag(tag);
    }
    if (auto it = def.find("layer"); it != def.end()) {
      int layer = 0;
      try {
        layer = readInt(*it);
      } catch (const FieldError& e) {
        fail(where + ": layer: " + e.what());
      }
      if (layer < 0 || layer >= kLayerCount)
        fail(where + ": layer: " + std::to_string(layer) + " is not a layer (0 to " + std::to_string(kLayerCount - 1) + ")");
      obj.setLayer(layer);
    }
    // Position, rotation and scale each have their own try block so that the message names the key
    // that was wrong.
    try {
      if (auto it = def.find("position"); it != def.end()) {
        Vec3 p;
        // readFloats fills p through a pointer to its first member, which relies on x, y and z
        // lying one after another.
        readFloats(*it, &p.x, 3, 3, "[x, y, z]");
        obj.setLocalPosition(p);
      }
    } catch (const FieldError& e) {
      fail(where + ": position: " + e.what());
    }
    try {
      if (auto it = def.find("rotation"); it != def.end()) obj.setLocalRotation(readRotation(*it));
    } catch (const FieldError& e) {
      fail(where + ": rotation: " + e.what());
    }
    try {
      if (auto it = def.find("scale"); it != def.end()) {
        Vec3 s;
        readFloats(*it, &s.x, 3, 3, "[x, y, z]");
        obj.setLocalScale(s);
      }
    } catch (const FieldError& e) {
      fail(where + ": scale: " + e.what());
    }
  }

  void applyActive(SceneObject& obj, const json& def, const Origin& origin) {
    auto it = def.find("active");
    if (it == def.end()) return;
    if (!it->is_boolean()) fail(origin.at(obj.path()) + ": active: expected true or false, got " + describeJson(*it));
    obj.setActive(it->get<bool>());
  }

  void addChildren(SceneObject& obj, const json& def, const Origin& origin) {
    auto it = def.find("children");
    if (it == def.end()) return;
    if (!it->is_array()) fail(origin.at(obj.path()) + ": children: expected a list of objects, got " + describeJson(*it));
    for (size_t i = 0; i < it->size(); ++i)
      buildEntry((*it)[i], &obj, origin, static_cast<size_t>(obj.childCount()), std::nullopt);
  }

  // ---------------------------------------------------------------- components

  void addComponents(SceneObject& obj, const json& def, const Origin& origin) {
    auto it = def.find("components");
    if (it == def.end()) return;
    const std::string where = origin.at(obj.path());
    if (!it->is_array()) fail(where + ": components: expected a list of components, got " + describeJson(*it));
    for (size_t i = 0; i < it->size(); ++i) {
      const json& c = (*it)[i];
      const std::string at = where + ": components[" + std::to_string(i) + "]";
      if (!c.is_object()) fail(at + ": expected a component { \"type\": ... }, got " + describeJson(c));
      auto type = c.find("type");
      if (type == c.end()) fail(at + ": type: missing; name the component type");
      if (!type->is_string()) fail(at + ": type: expected a component type name, got " + describeJson(*type));
      const std::string typeName = type->get<std::string>();
      checkKeys(c, kComponentKeys, where + ": component " + typeName, "a component");
      const ComponentRegistry& types = scene_.runtime().types();
      const ComponentType* ct = types.find(typeName);
      // Suggestions come from every registered type name. When none is close, the message says how
      // a new type is registered instead.
      if (!ct) {
        std::string msg = where + ": component " + typeName + ": unknown component type '" + typeName + "'";
        auto close = closeNames(typeName, types.names());
        fail(msg + (close.empty() ? std::string("; no registered type has a similar name (a new type is added to its "
                                                "library's list of components)")
                                  : "; did you mean: " + join(close) + "?"));
      }
      Component* comp = obj.addComponent(*ct);
      // The enabled flag is set before the fields, so field setters run on a component that
      // already has its final flag.
      if (auto en = c.find("enabled"); en != c.end()) {
        if (!en->is_boolean())
          fail(where + ": component " + typeName + ": enabled: expected true or false, got " + describeJson(*en));
        comp->setEnabled(en->get<bool>());
      }
      if (auto fields = c.find("fields"); fields != c.end()) setFields(*comp, *fields, obj, origin);
    }
  }

  // Sets only the fields that are listed, for new components and for overrides alike; the rest
  // keep their current values. nlohmann::json stores object keys sorted, so fields are set in
  // alphabetical order and not in the order of the file.
  void setFields(Component& comp, const json& fields, SceneObject& obj, const Origin& origin) {
    const ComponentType& type = comp.type();
    const std::string where = origin.at(obj.path());
    if (!fields.is_object())
      fail(where + ": component " + type.name + ": fields: expected { \"field\": value, ... }, got " + describeJson(fields));
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const std::string at = where + ": " + type.name + "." + it.key();
      const FieldInfo* f = type.field(it.key());
      if (!f) {
        // A type without fields gets its own message, because the list of names would be empty.
        if (type.fields.empty()) fail(at + ": unknown field; " + type.name + " has no editor fields");
        std::vector<std::string> names;
        for (const auto& fi : type.fields) names.push_back(fi.name + " (" + fi.typeName + ")");
        fail(at + ": unknown field; " + type.name + " has: " + join(names));
      }
      // The context carries the shared fixup list, through which a setter can postpone work until
      // all objects exist, and the text that places this field in messages.
      FieldContext ctx(scene_, obj, fixups_, at);
      try {
        f->set(comp, *it, ctx);
      } catch (const FieldError& e) {
        fail(at + ": " + e.what());
      } catch (const SceneLoadError&) {
        throw;
      } catch (const std::exception& e) {
        fail(at + ": " + e.what());
      }
    }
  }

  // ---------------------------------------------------------------- prefab overrides

  void applyOverrides(SceneObject& root, const json& overrides, const Origin& origin) {
    const std::string where = origin.at(root.path());
    if (!overrides.is_object())
      fail(where + ": overrides: expected { \"Child/Path\": { ... }, ... }, got " + describeJson(overrides));
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      const std::string& key = it.key();
      const std::string at = where + ": overrides \"" + key + "\"";
      // The target is looked up before the override's value is checked, so a wrong path is
      // reported first.
      SceneObject* target = findInInstance(root, key, at);
      const json& o = *it;
      if (!o.is_object()) fail(at + ": expected { \"active\": ..., \"components\": {...} }, got " + describeJson(o));
      if (target == &root) {
        // Runs before the general key check to give a more useful message: for "position" under
        // ".", it says to write the position on the instance itself.
        for (auto k = o.begin(); k != o.end(); ++k)
          if (k.key() != "components")
            fail(at + ": " + k.key() + ": set the instance's own " + k.key() +
                 " on the instance itself, not under overrides \".\"");
        checkKeys(o, kRootOverrideKeys, at, "the override of the instance itself");
      } else {
        checkKeys(o, kOverrideKeys, at, "an override");
      }
      // For the instance itself this does nothing, since only "components" got past the check
      // above.
      applyObjectKeys(*target, o, origin);
      if (auto comps = o.find("components"); comps != o.end()) overrideComponents(*target, *comps, origin);
      applyActive(*target, o, origin);
    }
  }

  // Finds the object an override key names: "." is the instance root, and "Trunk/Leaves" is the
  // child Leaves of the child Trunk. The path is checked part by part before the search, so that
  // an override cannot lead out of its instance.
  SceneObject* findInInstance(SceneObject& root, const std::string& key, const std::string& at) {
    if (key == ".") return &root;
    // The empty test must come first, because front and back are undefined on an empty string.
    if (key.empty() || key.front() == '/' || key.back() == '/')
      fail(at + ": a child path is written \"Child/Grandchild\" (\".\" for the instance itself)");
    size_t start = 0;
    while (true) {
      size_t slash = key.find('/', start);
      std::string part = key.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      // An empty part comes from a doubled slash: in "A//B" the second part starts at 2, where the
      // next slash also is, and is refused.
      if (part.empty() || part == "." || part == "..")
        fail(at + ": overrides reach only the instance's own children; \"" + key + "\" is not a child path");
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    SceneObject* target = root.find(key);
    if (!target) {
      std::vector<std::string> names;
      for (auto* c : root.children()) names.push_back(c->name());
      fail(at + ": no child '" + key + "' in the prefab instance" +
           (names.empty() ? std::string(" (it has no children)") : "; its children are: " + join(names)));
    }
    return target;
  }

  // Changes fields of components that already exist and never adds one. Each value is the field
  // map itself, without the "fields" key used in a component list, so "enabled" here would be
  // looked up as a field.
  void overrideComponents(SceneObject& obj, const json& comps, const Origin& origin) {
    const std::string where = origin.at(obj.path());
    if (!comps.is_object()) fail(where + ": components: expected { \"Type\": { \"field\": value } }, got " + describeJson(comps));
    for (auto it = comps.begin(); it != comps.end(); ++it) {
      // "Type" is the first of that type on the object, "Type[1]" the second.
      std::string typeName = it.key();
      size_t nth = 0;
      if (size_t open = typeName.find('['); open != std::string::npos) {
        // num keeps the closing bracket: "Type[1]" gives "1]", while "Type[]" gives only "]",
        // which is too short and is refused.
        std::string num = typeName.substr(open + 1);
        bool ok = num.size() >= 2 && num.back() == ']' &&
                  std::all_of(num.begin(), num.end() - 1, [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); });
        // At most four digits: no object carries thousands of components of one type.
        if (!ok || num.size() > 5)
          fail(where + ": components \"" + it.key() + "\": write a type, or a type and an index such as \"Type[1]\"");
        nth = std::stoul(num.substr(0, num.size() - 1));
        typeName = typeName.substr(0, open);
      }
      Component* target = nullptr;
      size_t seen = 0;
      std::vector<std::string> present;
      for (auto& c : obj.components()) {
        present.push_back(c->typeName());
        // seen goes up only when the type matches, because && skips the right side otherwise. For
        // components A, B, B and the key "B[1]", the first B compares 0 with 1 and the second
        // compares 1 with 1 and is taken.
        if (c->typeName() == typeName && seen++ == nth) target = c.get();
      }
      if (!target)
        fail(where + ": components \"" + it.key() + "\": the object has no such component" +
             (present.empty() ? std::string(" (it has none)") : "; it has: " + join(present)));
      setFields(*target, *it, obj, origin);
    }
  }

  Scene& scene_;
  // Filled by field setters during the build and run in the same order by runFixups.
  std::vector<FieldContext::Fixup> fixups_;
  std::map<const SceneObject*, std::string> instanceFiles_;  // instance root -> its prefab file
  // Parsed prefab files by the name shown in messages. loadPrefab hands out pointers into this map
  // that are still in use when nested prefabs add entries; std::map leaves existing entries in
  // place on insertion, which a vector would not.
  std::map<std::string, json> prefabs_;
  // The prefabs being built right now, outermost first.
  std::vector<std::string> prefabStack_;
  SceneObject* firstCreated_ = nullptr;
};

}  // namespace

// ============================================================ public

std::unique_ptr<Scene> SceneLoader::load(const std::string& file, std::shared_ptr<Runtime> runtime, uint64_t seed) {
  // The runtime supplies the asset root and the component types, so nothing can be read without
  // it. A missing one is a mistake in the calling code, hence invalid_argument and not
  // SceneLoadError.
  if (!runtime) throw std::invalid_argument("SceneLoader::load('" + file + "'): no runtime to load the scene on");
  const AssetRoot& root = runtime->service<AssetRoot>();
  // An absolute path given by the caller is taken as it is and may lie outside the root; a
  // relative one goes through the same checks as names in data files.
  std::filesystem::path full = std::filesystem::path(file).is_absolute() ? std::filesystem::path(file).lexically_normal()
                                                                         : root.resolve(file, "scene file");
  const std::string shown = root.shown(full);
  auto scene = std::make_unique<Scene>(seed, std::move(runtime));
  scene->sourceFile = shown;
  // Built with activation held back; on any error the unique_ptr takes the half-built scene away.
  scene->beginBuild();
  Builder builder(*scene);
  builder.loadScene(full, shown);
  // References are resolved before endBuild, so they are in place before activation is let go.
  builder.runFixups();
  try {
    scene->endBuild();
    scene->notifySceneLoaded();
  } catch (const SceneLoadError&) {
    throw;
  } catch (const std::exception& e) {
    // A value a component refuses when it first activates: still a fault of this file.
    throw SceneLoadError(shown + ": " + e.what());
  }
  return scene;
}

std::unique_ptr<Scene> SceneLoader::loadIndex(int index, std::shared_ptr<Runtime> runtime, uint64_t seed) {
  if (!runtime)
    throw std::invalid_argument("SceneLoader::loadIndex(" + std::to_string(index) + "): no runtime to load the scene on");
  // The list is read again on each call and checks all its entries, so a missing file fails the
  // load even when another index was asked for.
  BuildList list = BuildList::load(runtime->service<AssetRoot>());
  auto scene = load(list.scene(index), std::move(runtime), seed);
  scene->buildIndex = index;
  return scene;
}

SceneObject& SceneLoader::instantiate(Scene& scene, const std::string& prefab, SceneObject* parent, const Vec3& position,
                                      const Quat& rotation) {
  // A parent from another scene is refused before beginBuild, so this failure leaves nothing to
  // undo.
  if (parent && &parent->scene() != &scene)
    throw SceneLoadError("instantiate('" + prefab + "'): the parent '" + parent->path() + "' belongs to another scene");
  scene.beginBuild();
  Builder builder(scene);
  SceneObject* root = nullptr;
  try {
    root = &builder.instantiate(prefab, parent);
    // Set after the prefab's own values, so the caller's position and rotation replace those from
    // the file, while the scale stays as the prefab gave it.
    root->setPositionAndRotation(position, rotation);
    builder.runFixups();
  } catch (...) {
    // The objects are removed while activation is still held back, and only then is the build
    // closed, so that endBuild does not find the half-built instance. The closing call is needed
    // on this path too, to match beginBuild.
    if (SceneObject* made = builder.firstCreated()) scene.destroyObject(*made);
    scene.endBuild();
    throw;
  }
  scene.endBuild();
  return *root;
}

}  // namespace ch
