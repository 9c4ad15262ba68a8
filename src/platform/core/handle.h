#pragma once
// Handles: references to a scene object or a component that survive its removal.
//
// A handle keeps its target's id and asks the scene for the target on every use, so it reads
// as empty (null) from the moment the target is destroyed.  A component holds one for anything
// of another object it remembers across frames (a target, an attacker, the hero in play);
// a raw pointer is for the length of one call.  Resolving is an index into the scene's table
// of ids, cheap enough to do on every use.
//
//   ch::Handle<ch::SceneObject> tempEnemy;   // set from a pointer, read as one
//   tempEnemy = contact.other;
//   if (tempEnemy) turnTowards(tempEnemy->position());
//
// Handles compare as the pointers they resolve to; an empty handle is null.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/core/component_cast.h"

namespace ch {

class Scene;
class SceneObject;

namespace handles {
// The target behind an id on `scene`, or null when it is gone (or never was).
SceneObject* object(const Scene* scene, uint64_t id);
Component* component(const Scene* scene, uint64_t id);
// What a handle keeps of a live target.
Scene* sceneOf(const SceneObject& o);
uint64_t idOf(const SceneObject& o);
Scene* sceneOf(const Component& c);
uint64_t idOf(const Component& c);
}  // namespace handles

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) { *this = target; }
  Handle& operator=(T* target) {
    if (!target) {
      reset();
      return *this;
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
      scene_ = handles::sceneOf(*target);
      id_ = handles::idOf(*target);
    } else {
      const Component& c = *target;
      scene_ = handles::sceneOf(c);
      id_ = handles::idOf(c);
    }
    return *this;
  }
  Handle& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // The target, or null once it is gone.
  T* get() const {
    static_assert(std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>,
                  "a handle refers to a scene object or a component");
    if (!id_) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) return handles::object(scene_, id_);
    else return componentCast<T>(handles::component(scene_, id_));
  }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
  void reset() {
    scene_ = nullptr;
    id_ = 0;
  }
  // Set once, whether or not the target is still there.
  bool assigned() const { return id_ != 0; }

 private:
  const Scene* scene_ = nullptr;
  uint64_t id_ = 0;
};

using ObjectHandle = Handle<SceneObject>;

}  // namespace ch
