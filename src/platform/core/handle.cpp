/*
 * Turns ids back into targets through the scene's lookups, with null for a null scene. Defined
 * here so that handle.h needs only forward declarations of Scene and SceneObject.
 */
#include "platform/core/handle.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace ch::handles {

SceneObject* object(const Scene* scene, uint64_t id) { return scene ? scene->objectById(id) : nullptr; }
Component* component(const Scene* scene, uint64_t id) { return scene ? scene->componentById(id) : nullptr; }
Scene* sceneOf(const SceneObject& o) { return &o.scene(); }
uint64_t idOf(const SceneObject& o) { return o.id(); }
Scene* sceneOf(const Component& c) { return &c.scene(); }
uint64_t idOf(const Component& c) { return c.id(); }

}  // namespace ch::handles
