/*
 * Keeps a tree of objects in step with the scene that holds them. An object stores only its local
 * placement; world values are worked out on request through the parents, so moving a parent needs
 * no write to its descendants. Each placement change takes a fresh number from the scene's clock,
 * which the version queries read back. Activity is cached per object instead, so setActive() and
 * setParent() push a change down through propagateActivation(), which tells the scene which
 * components to activate or deactivate. Components enter through attach() and leave the scene's
 * tables in the destructor.
 */
#include "platform/core/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "platform/core/scene.h"

namespace ch {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

// Components are unregistered in the body, while they still exist: components_ itself is destroyed
// only afterwards. The id slot is cleared only if it still points here.
SceneObject::~SceneObject() {
  for (auto& c : components_) scene_->unregisterComponent(*c);
  if (id_ < scene_->objectSlots_.size() && scene_->objectSlots_[static_cast<size_t>(id_)] == this)
    scene_->objectSlots_[static_cast<size_t>(id_)] = nullptr;
}

std::string SceneObject::path() const {
  // A loop, not a recursion: the names are gathered leaf first and joined root first.
  std::vector<const std::string*> names;
  size_t length = 0;
  for (const SceneObject* o = this; o; o = o->parent_) {
    names.push_back(&o->name_);
    length += o->name_.size() + 1;
  }
  std::string p;
  p.reserve(length);
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (it != names.rbegin()) p += '/';
    p += **it;
  }
  return p;
}

int SceneObject::depth() const {
  int d = 0;
  for (const SceneObject* o = parent_; o; o = o->parent_) ++d;
  return d;
}

// An unknown tag throws before anything changes. Setting the present tag again returns early,
// which also keeps the object's place in the index order.
void SceneObject::setTag(const std::string& t) {
  if (!scene_->knowsTag(t)) throw std::invalid_argument("unknown tag '" + t + "' on '" + path() + "'");
  if (t == tag_) return;
  auto& index = scene_->tagged_;
  if (auto it = index.find(tag_); it != index.end()) std::erase(it->second, this);
  tag_ = t;
  if (tag_ != "Untagged" && !removed_) index[tag_].push_back(this);  // the index keeps no removed object
}

void SceneObject::setActive(bool active) {
  // A removed object never comes back: its components are no longer the scene's.
  if (activeSelf_ == active || removed_) return;
  activeSelf_ = active;
  // Under an inactive parent, setActive(true) changes only activeSelf_: `now` stays false, and the
  // components hear of it when the parent becomes active.
  bool parentActive = !parent_ || parent_->activeInHierarchy_;
  bool now = active && parentActive;
  if (now != activeInHierarchy_) propagateActivation(now);
}

void SceneObject::propagateActivation(bool now) {
  // Set before any handler runs, so handlers see the new state and the checks in the loops can
  // notice a flip.
  activeInHierarchy_ = now;
  bool notify = !scene_->building();
  // Index loops: a handler may add components or children.  A handler may also flip this
  // object (or a parent) back; the nested propagation then brings every component and child
  // to the newer state, and this older pass must stop rather than undo it.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (activeInHierarchy_ != now) return;
    Component& c = *components_[i];
    // While the scene is building, the flags still spread but no component is told. The active_
    // tests below skip a component already in the wanted state, such as one a handler added and
    // attach() activated.
    if (!c.enabled_ || !notify) continue;
    if (now && !c.active_) scene_->componentActivated(c);
    else if (!now && c.active_) scene_->componentDeactivated(c, true);
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    if (activeInHierarchy_ != now) return;
    SceneObject* ch = children_[i];
    // A child switched off by itself stays inactive when its parent wakes, and its whole subtree
    // is then skipped.
    bool childNow = now && ch->activeSelf_;
    if (childNow != ch->activeInHierarchy_) ch->propagateActivation(childNow);
  }
}

SceneObject* SceneObject::child(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Empty parts and "." stay put, so "" gives this object and "/A" still starts here, not at the
// roots. ".." above a root gives null. The first child of a matching name is taken without
// backtracking: with two children "Body", "Body/Arm" looks only in the first.
SceneObject* SceneObject::find(const std::string& relativePath) const {
  const SceneObject* cur = this;
  size_t start = 0;
  // Equality lets a trailing slash through: "A/" ends with start 2 at size 2, reads an empty part
  // and returns A.
  while (cur && start <= relativePath.size()) {
    size_t slash = relativePath.find('/', start);
    std::string part = relativePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == ".") {
    } else if (part == "..") {
      cur = cur->parent_;
    } else {
      const SceneObject* next = nullptr;
      for (auto* c : cur->children_)
        if (c->name_ == part) {
          next = c;
          break;
        }
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<SceneObject*>(cur);
}

bool SceneObject::isDescendantOf(const SceneObject* other) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == other) return true;
  return false;
}

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent_ || removed_) return;
  if (newParent && newParent->removed_) throw std::logic_error("cannot parent '" + path() + "' under a removed object");
  // A cycle would make every walk up the parents endless.
  if (newParent == this || (newParent && newParent->isDescendantOf(this)))
    throw std::invalid_argument("cannot parent '" + path() + "' under its own descendant");
  // World values must be read before relinking, since they depend on the old parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  auto& oldList = parent_ ? parent_->children_ : scene_->roots_;
  // Listed once: the first match is the only one (the roots can be many).
  if (auto it = std::find(oldList.begin(), oldList.end(), this); it != oldList.end()) oldList.erase(it);
  parent_ = newParent;
  (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
  if (keepWorld) {
    // parent_ is already the new one here. A world scale of 6 under a parent scale of 2 gives a
    // local 3; an axis where the parent's scale is 0 cannot be divided and keeps the world figure.
    Vec3 ps = parentScale();
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * wr : wr;
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    localPosition_ = parent_ ? parent_->inverseTransformPoint(wp) : wp;
  }
  markPlacementChanged();
  parentingVersion_ = placementVersion_;  // from the same clock
  bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now != activeInHierarchy_) propagateActivation(now);
}

void SceneObject::markPlacementChanged() { placementVersion_ = ++scene_->placementClock_; }

// The clock only grows, so the largest number on the way to the root belongs to the latest change:
// own version 5 under a parent moved at 9 reads 9.
uint64_t SceneObject::placementVersion() const {
  uint64_t v = 0;
  for (const SceneObject* o = this; o; o = o->parent_) v = std::max(v, o->placementVersion_);
  return v;
}

uint64_t SceneObject::parentingVersion() const {
  uint64_t v = 0;
  for (const SceneObject* o = this; o; o = o->parent_) v = std::max(v, o->parentingVersion_);
  return v;
}

void SceneObject::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  markPlacementChanged();
}
void SceneObject::setLocalRotation(const Quat& q) {
  // Kept at unit length, because a rotation of another length would also distort what it turns.
  localRotation_ = glm::normalize(q);
  markPlacementChanged();
}
void SceneObject::setLocalScale(const Vec3& s) {
  localScale_ = s;
  markPlacementChanged();
}

Vec3 SceneObject::parentScale() const { return parent_ ? parent_->lossyScale() : Vec3(1.f); }

SceneObject::WorldPlacement SceneObject::worldPlacement() const {
  // The same products, in the same order, as each object asking its parent would make.
  const SceneObject* chain[64];
  int n = 0;
  // Takes up to 64 levels from this object upwards. A deeper chain gets the rest by recursion from
  // the top entry's parent: 100 levels make one pass of 64 and one of 36.
  for (const SceneObject* o = this; o && n < 64; o = o->parent_) chain[n++] = o;
  const SceneObject* top = chain[n - 1];
  WorldPlacement w =
      top->parent_ ? top->parent_->worldPlacement() : WorldPlacement{top->localPosition_, top->localRotation_, top->localScale_};
  if (top->parent_)
    w = {w.position + w.rotation * (w.scale * top->localPosition_), w.rotation * top->localRotation_, w.scale * top->localScale_};
  for (int i = n - 2; i >= 0; --i) {
    const SceneObject* o = chain[i];
    // Scale, then rotate, then shift: a parent at x 10 with scale 2 and no rotation puts a local x
    // of 3 at 16. The new value is built wholly from the old w before it is assigned.
    w = {w.position + w.rotation * (w.scale * o->localPosition_), w.rotation * o->localRotation_, w.scale * o->localScale_};
  }
  return w;
}

Vec3 SceneObject::position() const {
  if (!parent_) return localPosition_;
  return parent_->transformPoint(localPosition_);
}
Quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
// A product per axis, so the skew of a rotated child under an unevenly scaled parent is not
// represented.
Vec3 SceneObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void SceneObject::setPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  markPlacementChanged();
}
void SceneObject::setRotation(const Quat& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  markPlacementChanged();
}
void SceneObject::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

void SceneObject::lookAt(const Vec3& worldPoint) {
  Vec3 d = worldPoint - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays.
  if (glm::dot(d, d) > 1e-12f) setRotation(lookRotation(d));
}

Vec3 SceneObject::transformPoint(const Vec3& local) const {
  const WorldPlacement w = worldPlacement();
  return w.position + w.rotation * (w.scale * local);
}

// Undoes transformPoint() in reverse order: shift, rotation, scale. An axis of zero scale is left
// undivided.
Vec3 SceneObject::inverseTransformPoint(const Vec3& world) const {
  const WorldPlacement w = worldPlacement();
  Vec3 s = w.scale;
  Vec3 l = glm::inverse(w.rotation) * (world - w.position);
  return Vec3(s.x != 0 ? l.x / s.x : l.x, s.y != 0 ? l.y / s.y : l.y, s.z != 0 ? l.z / s.z : l.z);
}

Mat4 SceneObject::worldMatrix() const {
  Mat4 m = glm::mat4_cast(rotation());
  Vec3 s = lossyScale();
  // The first three columns are the rotated axes, each stretched by its scale; the fourth is the
  // position.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(position(), 1.f);
  return m;
}

Component* SceneObject::attach(std::unique_ptr<Component> c) {
  if (removed_) throw std::logic_error("cannot add a component to '" + name_ + "': the object was removed");
  Component* raw = c.get();
  // Owner and list entry are set before the scene hears of the component, so a handler run by
  // activation finds it in place.
  raw->object_ = this;
  components_.push_back(std::move(c));
  scene_->registerComponent(*raw);
  if (!scene_->building() && activeInHierarchy_ && raw->enabled_) scene_->componentActivated(*raw);
  return raw;
}

Component* SceneObject::addComponent(const ComponentType& type) {
  std::unique_ptr<Component> c;
  {
    // `making` lasts only for the construction and is gone before attach() can activate the
    // component.
    ComponentConstruction making(*scene_);
    c = type.create();
  }
  return attach(std::move(c));
}

Component* SceneObject::getComponentByType(const std::string& typeName) const {
  for (auto& c : components_)
    if (c->typeName() == typeName) return c.get();
  return nullptr;
}

}  // namespace ch
