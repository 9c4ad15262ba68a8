#pragma once
// Scene objects: a hierarchy of placed, tagged, activatable objects that carry components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_cast.h"
#include "platform/core/math.h"

namespace ch {

class Component;
class Scene;

class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Scene& scene() const { return *scene_; }
  // Unique in its scene and never reused: what a handle keeps (platform/core/handle.h).
  uint64_t id() const { return id_; }
  // Taken out of the scene by Scene::destroyObject (its memory may live to the frame's end).
  bool removed() const { return removed_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  // "Root/Child/Grandchild"
  std::string path() const;
  // How many parents are above this object (0 for a root).
  int depth() const;
  // The deepest a scene file may nest objects: the walks over children recurse, so the
  // loader keeps data from driving them deeper than this.
  static constexpr int kMaxLoadedDepth = 100;

  const std::string& tag() const { return tag_; }
  void setTag(const std::string& t);  // throws for an undeclared tag
  bool compareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  // ---- activation ----
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // ---- hierarchy ----
  SceneObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* child(int index) const;  // nullptr past the end
  const std::vector<SceneObject*>& children() const { return children_; }
  // Finds a descendant by a relative path ("Crown" or "Body/Arm").
  SceneObject* find(const std::string& relativePath) const;
  // Reparents; keepWorld keeps the world placement, else the local one.  nullptr makes a root.
  void setParent(SceneObject* parent, bool keepWorld = true);
  bool isDescendantOf(const SceneObject* other) const;
  int siblingIndex() const;

  // ---- placement ----
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  void setPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 forward() const { return rotation() * vec3::forward; }
  Vec3 right() const { return rotation() * vec3::right; }
  Vec3 up() const { return rotation() * vec3::up; }
  void lookAt(const Vec3& worldPoint);
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Mat4 worldMatrix() const;
  // Bumped whenever this object's placement or any parent's changes.
  uint64_t placementVersion() const;
  // Bumped whenever this object or any parent is given a new parent (its place in the
  // hierarchy, not in the world).
  uint64_t parentingVersion() const;

  // ---- components ----
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    ComponentConstruction making(*scene_);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  // A component of a type found by name (what the scene loader does).
  Component* addComponent(const ComponentType& type);
  Component* addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = componentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; only active objects unless includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
  }
  // This object first, then up the parents.
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  Component* getComponentByType(const std::string& typeName) const;

 private:
  // World position, rotation and scale in one walk from the root down (each of them asked on
  // its own walks the parents again at every level).
  struct WorldPlacement {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  WorldPlacement worldPlacement() const;
  friend class Scene;
  Component* attach(std::unique_ptr<Component> c);
  void propagateActivation(bool nowActive);
  void markPlacementChanged();
  Vec3 parentScale() const;

  Scene* scene_;
  uint64_t id_ = 0;
  bool removed_ = false;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vec3 localPosition_{0.f};
  Quat localRotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 localScale_{1.f};
  uint64_t placementVersion_ = 1;  // from the scene's placement clock
  uint64_t parentingVersion_ = 1;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace ch
