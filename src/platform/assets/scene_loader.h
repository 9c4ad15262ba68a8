#pragma once
// Scene and prefab files -> scene objects.  The file format is written up for level
// designers in docs/scene-format.md; in short:
//
//   scene:  { "tags": [...], "settings": {...}, "objects": [ object, ... ] }
//   object: { "name", "tag", "active", "layer", "position", "rotation", "scale",
//             "components": [ { "type", "enabled", "fields": { name: value } } ],
//             "children": [ object, ... ] }
//   prefab instance (in place of an object):
//           { "prefab": "tree", "name", "tag", "active", "layer", "position", "rotation", "scale",
//             "overrides": { "Child/Path": { "active", "tag", "layer", "position", "rotation", "scale",
//                                            "components": { "Type": { field: value } } } },
//             "components": [ extra ], "children": [ extra ] }
//   prefab file (assets/prefabs/NAME.json): { "tags": [...], "object": object }
//
// Every fault stops the load with one SceneLoadError naming the file, the object path and the
// field.  References (object and component fields) are paths, resolved once every object exists.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/assets/scene_load_error.h"
#include "platform/core/math.h"

namespace ch {

class Runtime;
class Scene;
class SceneObject;

class SceneLoader {
 public:
  // Loads a scene file into a new scene: objects built, references resolved, components
  // activated in hierarchy order, then the systems told the scene is loaded.  A relative name
  // is taken from the asset root (and may not leave it); an absolute one is used as it is.
  // On failure nothing of the scene remains.  The scene belongs to `runtime`, whose registry
  // says which component types and tags the file may name.
  static std::unique_ptr<Scene> load(const std::string& file, std::shared_ptr<Runtime> runtime, uint64_t seed = 1);
  // Loads the build list's scene `index` (Scene::buildIndex is set).
  static std::unique_ptr<Scene> loadIndex(int index, std::shared_ptr<Runtime> runtime, uint64_t seed = 1);

  // Creates an instance of a prefab (a name under prefabs/ or a file under the asset root) in
  // a running scene, at a world position and rotation, under `parent` (nullptr: a root).  Its
  // components are activated before this returns.  On failure nothing of it remains.
  static SceneObject& instantiate(Scene& scene, const std::string& prefab, SceneObject* parent = nullptr,
                                  const Vec3& position = vec3::zero, const Quat& rotation = identityRotation());
};

}  // namespace ch
