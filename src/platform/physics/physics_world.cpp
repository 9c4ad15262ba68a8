// The physics world on Bullet.
//
// Index
//   1. conversions and flags
//   2. entries: what the world keeps per collider and per body (kept while inactive)
//   3. the broadphase filter
//   4. Impl: building shapes, synchronising, writing back, pushing characters out, reports
//   5. casts
//   6. PhysicsWorld
//   7. the plain Bullet copy (the benchmark's yardstick)
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "platform/core/contact.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/plain_bullet_world.h"

namespace ch {

// ================================================================ 1. conversions and flags

namespace {

btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 fromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform placementOf(const SceneObject& o) { return btTransform(toBt(o.rotation()), toBt(o.position())); }

// btCollisionObject user index: who owns it.
enum Owner { kOwnerCollider = 1, kOwnerBody = 2 };
// btCollisionObject user index 2: what the filter needs to know.
enum Kind { kTrigger = 1, kHasBody = 2, kMoving = 4 };

// A solid contact counts while Bullet keeps its point (within its breaking threshold); a
// trigger overlap needs real penetration.
constexpr btScalar kTriggerDepth = 0.f;
constexpr btScalar kDefaultMargin = 0.04f;

}  // namespace

// ================================================================ 2. entries

struct BodyEntry;

struct ColliderEntry {
  Collider* collider = nullptr;
  uint64_t id = 0;
  bool active = false;
  uint32_t epoch = 0;  // bumped whenever its pairs are dropped
  bool dirty = true;   // structure to rebuild at the next synchronisation
  // As built:
  ColliderShape built;
  bool hasBuilt = false;
  Vec3 builtScale{1.f};
  bool trigger = false;
  bool yielding = false;
  int layer = 0;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;
  btTransform offset = btTransform::getIdentity();  // shape placement relative to the object
  // Standalone (not part of a body):
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  bool moving = false;
  uint64_t version = 0;
  // Part of a body:
  BodyEntry* member = nullptr;
  int childIndex = 0;
};

struct BodyEntry {
  Body* body = nullptr;
  uint64_t id = 0;
  bool active = false;
  bool dirty = true;
  bool inWorld = false;
  bool kinematicBuilt = false;
  float massBuilt = 0.f;
  int layerBuilt = 0;
  uint64_t version = 0;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderEntry*> members;  // by component id
  bool usesCompound = false;
};

// ================================================================ 3. broadphase filter

namespace {

SceneObject* ownerObject(const btCollisionObject* o) {
  if (o->getUserIndex() == kOwnerCollider) return &static_cast<ColliderEntry*>(o->getUserPointer())->collider->object();
  if (o->getUserIndex() == kOwnerBody) return &static_cast<BodyEntry*>(o->getUserPointer())->body->object();
  return nullptr;
}

// Keeps out of Bullet's pair cache every pair that could never report or respond.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
    if ((fa | fb) & kTrigger) {
      if (!((fa | fb) & kMoving)) return false;  // two things that never move
    } else if (!((fa | fb) & kHasBody)) {
      return false;  // solids without a body neither respond nor report
    }
    return ownerObject(a) != ownerObject(b);  // an object does not touch itself
  }
};

// Bullet's hashed pair cache with each proxy's pairs indexed.  Taking an object out of the
// world makes Bullet clean and remove the pairs of its proxy, which the plain cache does by
// scanning every pair in the world — twice per object, so returning a thousand pickups to
// their pools in one frame scanned it two thousand times.  Here only the object's own pairs
// are touched, in the order a scan would meet them (ascending place in the pair array, a
// pair moved into a freed place looked at next), so the world steps exactly as before.
class IndexedPairCache : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(p0, p1);
    if (getNumOverlappingPairs() != before) {
      partners_[p0].push_back(p1);
      partners_[p1].push_back(p0);
    }
    return pair;
  }
  void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher* dispatcher) override {
    const int before = getNumOverlappingPairs();
    void* data = btHashedOverlappingPairCache::removeOverlappingPair(p0, p1, dispatcher);
    if (getNumOverlappingPairs() != before) {
      unlink(p0, p1);
      unlink(p1, p0);
    }
    return data;
  }
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    for (int i : placesOf(proxy)) cleanOverlappingPair(getOverlappingPairArray()[i], dispatcher);
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    std::vector<int> places = placesOf(proxy);
    size_t next = 0;
    while (next < places.size()) {
      const int at = places[next];
      const int last = getNumOverlappingPairs() - 1;
      const btBroadphasePair& pair = getOverlappingPairArray()[at];
      removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
      // The last pair now sits at `at`; when it is one of ours it is the next to go.
      if (last != at && places.back() == last) places.pop_back();
      else ++next;
    }
  }

 private:
  void unlink(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    auto it = partners_.find(a);
    if (it == partners_.end()) return;
    std::vector<btBroadphaseProxy*>& v = it->second;
    auto at = std::find(v.begin(), v.end(), b);
    if (at != v.end()) {
      *at = v.back();
      v.pop_back();
    }
    if (v.empty()) partners_.erase(it);
  }
  // Where the proxy's pairs are in the pair array, ascending.
  std::vector<int> placesOf(btBroadphaseProxy* proxy) {
    std::vector<int> places;
    auto it = partners_.find(proxy);
    if (it == partners_.end()) return places;
    const btBroadphasePair* first = getOverlappingPairArrayPtr();
    for (btBroadphaseProxy* other : it->second)
      if (const btBroadphasePair* p = findPair(proxy, other)) places.push_back(static_cast<int>(p - first));
    std::sort(places.begin(), places.end());
    return places;
  }
  std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
};

// The collider a contact point or cast hit on `o` belongs to (`index`: the compound child).
ColliderEntry* resolveEntry(const btCollisionObject* o, int index) {
  if (o->getUserIndex() == kOwnerCollider) return static_cast<ColliderEntry*>(o->getUserPointer());
  if (o->getUserIndex() != kOwnerBody) return nullptr;
  auto* b = static_cast<BodyEntry*>(o->getUserPointer());
  if (b->members.empty()) return nullptr;
  if (b->usesCompound && index >= 0 && static_cast<size_t>(index) < b->members.size())
    return b->members[static_cast<size_t>(index)];
  return b->members[0];
}

bool castAccepts(const btBroadphaseProxy* proxy, uint32_t layerMask, bool hitTriggers) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (o->getUserIndex() != kOwnerCollider && o->getUserIndex() != kOwnerBody) return false;
  if (!hitTriggers && (o->getUserIndex2() & kTrigger)) return false;
  return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask) != 0;
}

// A trigger has no contact response, so Bullet's persistent points would linger inside it
// as the other side moves on; a trigger pair that Bullet tests again starts with no points,
// and its points say exactly what overlaps now.  Pairs Bullet does not test (both at rest)
// keep theirs.
void triggerAwareNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Bullet tests a pair unless both sides rest (no collider here keeps a list of objects to
  // ignore, which is the rest of its needsCollision()).
  if (pair.m_algorithm && ((a->getUserIndex2() | b->getUserIndex2()) & kTrigger) && (a->isActive() || b->isActive())) {
    // Every step for every tested trigger pair: the array keeps its storage between calls.
    static btManifoldArray manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's dispatcher, knowing whose world it serves (for the near callback).
struct PairDispatcher : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  void* owner = nullptr;
};

// Shapes whose overlap the world tests itself: a point or a segment with a radius.
bool roundShape(const btCollisionShape* s) {
  const int t = s->getShapeType();
  return t == SPHERE_SHAPE_PROXYTYPE || t == CAPSULE_SHAPE_PROXYTYPE;
}

// The core of a sphere (a point) or a capsule (its axis) in world space, and its radius.
struct RoundCore {
  btVector3 a, b;
  btScalar radius;
};
RoundCore roundCore(const btCollisionShape* s, const btTransform& t) {
  if (s->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const auto* sphere = static_cast<const btSphereShape*>(s);
    return {t.getOrigin(), t.getOrigin(), sphere->getRadius()};
  }
  const auto* capsule = static_cast<const btCapsuleShape*>(s);
  btVector3 half(0, 0, 0);
  half[capsule->getUpAxis()] = capsule->getHalfHeight();
  const btVector3 h = t.getBasis() * half;
  return {t.getOrigin() - h, t.getOrigin() + h, capsule->getRadius()};
}
RoundCore roundCore(const btCollisionObject* o) { return roundCore(o->getCollisionShape(), o->getWorldTransform()); }

// Closest points of segments p1-q1 and p2-q2 (either may be a point).
void closestOnSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2, btVector3& c1,
                       btVector3& c2) {
  const btScalar eps = btScalar(1e-12);
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= eps && e <= eps) {
    // two points
  } else if (a <= eps) {
    t = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= eps) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > eps ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

struct PairKey {
  uint64_t low, high;
  bool operator==(const PairKey&) const = default;
  bool operator<(const PairKey& o) const { return low != o.low ? low < o.low : high < o.high; }
};
struct PairRecord {
  PairKey key;
  ColliderEntry* low = nullptr;
  ColliderEntry* high = nullptr;
  uint32_t lowEpoch = 0, highEpoch = 0;
  bool trigger = false;
};

// One touching pair found in this step's manifolds.
struct Touch {
  PairKey key;
  ColliderEntry* low;
  ColliderEntry* high;
  btScalar depth;
  Vec3 point;
  Vec3 normal;  // from `high` towards `low`
};

enum class Phase { Begin, Stay, End };
struct Report {
  PairKey key;
  ColliderEntry* low;
  ColliderEntry* high;
  uint32_t lowEpoch, highEpoch;
  Phase phase;
  bool trigger;
  Vec3 point, normal;
};

}  // namespace

// ================================================================ 4. Impl

struct PhysicsWorld::Impl {
  explicit Impl(Scene& s) : scene(s) {
    world.setGravity(btVector3(0.f, -9.81f, 0.f));
    // Only moving things need their bounds refreshed each step; static ones are refreshed when moved.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.owner = this;
    dispatcher.setNearCallback(&nearCallback);
    for (auto& m : layerMasks) m = kAllLayers;
  }
  ~Impl() {
    for (auto& [id, b] : bodies)
      if (b->inWorld) world.removeRigidBody(b->rb.get());
    for (auto& [id, e] : colliders)
      if (e->inWorld) world.removeCollisionObject(e->object.get());
  }

  Scene& scene;
  PairFilter filter;
  btDefaultCollisionConfiguration config;
  PairDispatcher dispatcher{&config};
  IndexedPairCache pairCache;
  btDbvtBroadphase broadphase{&pairCache};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  uint32_t layerMasks[kLayerCount];

  std::unordered_map<uint64_t, std::unique_ptr<ColliderEntry>> colliders;
  std::unordered_map<uint64_t, std::unique_ptr<BodyEntry>> bodies;
  std::vector<ColliderEntry*> activeColliders;  // by component id
  std::vector<BodyEntry*> activeBodies;         // by component id

  std::vector<PairRecord> pairs, nextPairs;  // touching now, by key
  uint64_t collidersDestroyed = 0;           // entries freed so far (see alive())
  uint64_t destroyedBeforeReports = 0;
  std::vector<Touch> touches;
  std::vector<Report> reports;

  // ---- helpers ----
  static int groupOf(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }
  int maskOf(int layer) const { return static_cast<int>(layerMasks[static_cast<unsigned>(layer) & 31u]); }

  template <class E>
  static void insertSorted(std::vector<E*>& v, E* e) {
    auto it = std::lower_bound(v.begin(), v.end(), e, [](E* a, E* b) { return a->id < b->id; });
    if (it == v.end() || *it != e) v.insert(it, e);
  }
  template <class E>
  static void eraseSorted(std::vector<E*>& v, E* e) {
    auto it = std::lower_bound(v.begin(), v.end(), e, [](E* a, E* b) { return a->id < b->id; });
    if (it != v.end() && *it == e) v.erase(it);
  }

  BodyEntry* activeBodyOf(const SceneObject& o) const {
    Body* b = o.getComponent<Body>();
    return b && b->entry_ && b->entry_->active ? b->entry_ : nullptr;
  }

  void removeStandalone(ColliderEntry& e) {
    if (!e.inWorld) return;
    world.removeCollisionObject(e.object.get());
    e.inWorld = false;
  }
  void removeBody(BodyEntry& b) {
    if (!b.inWorld) return;
    world.removeRigidBody(b.rb.get());
    b.inWorld = false;
  }

  // ---- shapes ----
  void buildShape(ColliderEntry& e, const ColliderShape& s, const Vec3& signedScale) {
    const Vec3 scale = glm::abs(signedScale);
    Vec3 offset = s.center * signedScale;
    e.mesh.reset();
    switch (s.kind) {
      case ColliderShape::Kind::Box:
      case ColliderShape::Kind::Ground: {
        Vec3 half = s.size * scale * 0.5f;
        if (s.kind == ColliderShape::Kind::Ground) offset.y -= half.y;  // the top face at the origin
        auto box = std::make_unique<btBoxShape>(toBt(half));
        box->setMargin(std::min(kDefaultMargin, std::min({half.x, half.y, half.z}) * 0.5f));
        e.shape = std::move(box);
        break;
      }
      case ColliderShape::Kind::Sphere:
        e.shape = std::make_unique<btSphereShape>(s.radius * std::max({scale.x, scale.y, scale.z}));
        break;
      case ColliderShape::Kind::Capsule: {
        const int a = s.axis;
        const float across = a == 0   ? std::max(scale.y, scale.z)
                             : a == 1 ? std::max(scale.x, scale.z)
                                      : std::max(scale.x, scale.y);
        const float r = s.radius * across;
        const float h = s.height * scale[a];
        const float cylinder = std::max(0.f, h - 2.f * r);
        if (a == 0) e.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (a == 2) e.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else e.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        break;
      }
      case ColliderShape::Kind::Mesh: {
        if (s.indices->empty()) {  // not given a mesh yet: takes part in nothing
          e.shape = std::make_unique<btEmptyShape>();
          break;
        }
        e.mesh = std::make_unique<btTriangleMesh>();
        const auto& v = *s.vertices;
        const auto& idx = *s.indices;
        for (size_t i = 0; i + 2 < idx.size(); i += 3)
          e.mesh->addTriangle(toBt(v[static_cast<size_t>(idx[i])] * signedScale),
                              toBt(v[static_cast<size_t>(idx[i + 1])] * signedScale),
                              toBt(v[static_cast<size_t>(idx[i + 2])] * signedScale));
        e.shape = std::make_unique<btBvhTriangleMeshShape>(e.mesh.get(), true, true);
        break;
      }
    }
    e.offset = btTransform(btQuaternion::getIdentity(), toBt(offset));
  }

  // ---- colliders ----
  void placeStandalone(ColliderEntry& e) { e.object->setWorldTransform(placementOf(e.collider->object()) * e.offset); }

  void setStandaloneKind(ColliderEntry& e) {
    btCollisionObject& o = *e.object;
    int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= e.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger || e.yielding) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setUserIndex2((e.trigger ? kTrigger : 0) | (e.moving ? kMoving : 0));
    // Things that do not move rest, as Bullet's own static bodies do: nothing re-tests them
    // against sleeping bodies.
    o.forceActivationState(e.moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  }

  void rebuildCollider(ColliderEntry& e) {
    Collider& c = *e.collider;
    SceneObject& obj = c.object();
    c.validate();
    removeStandalone(e);
    if (e.member) e.member->dirty = true;
    const ColliderShape s = c.shape();
    const Vec3 scale = obj.lossyScale();
    if (!e.hasBuilt || !(s == e.built) || scale != e.builtScale) {
      if (e.member) {
        // The body still holds the old shape: take it out until it is rebuilt.
        removeBody(*e.member);
        e.member->rb->setCollisionShape(&e.member->empty);
      }
      buildShape(e, s, scale);
      e.built = s;
      e.builtScale = scale;
      e.hasBuilt = true;
    }
    e.trigger = c.isTrigger;
    e.yielding = c.yielding;
    e.layer = obj.layer();
    e.dirty = false;
    e.version = obj.placementVersion();
    BodyEntry* body = e.trigger ? nullptr : activeBodyOf(obj);
    if (body) {
      e.member = body;
      body->dirty = true;
      return;
    }
    e.member = nullptr;
    if (!e.object) {
      e.object = std::make_unique<btCollisionObject>();
      e.object->setUserIndex(kOwnerCollider);
      e.object->setUserPointer(&e);
    }
    e.object->setCollisionShape(e.shape.get());
    // A trigger on a body's object moves with it; anything else moves once it is moved.
    if (e.trigger && activeBodyOf(obj)) e.moving = true;
    setStandaloneKind(e);
    placeStandalone(e);
    world.addCollisionObject(e.object.get(), groupOf(e.layer), maskOf(e.layer));
    e.inWorld = true;
    if (!e.moving) wakeBodiesTouching(*e.object);
  }

  // Bullet never tests a resting collider against a sleeping body, so one that appears where
  // a body already rests (a pad shown under a hero standing still) would go unnoticed until
  // the body moved: such bodies are woken.
  void wakeBodiesTouching(const btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    for (BodyEntry* b : activeBodies) {
      if (!b->rb || !b->inWorld || b->rb->isActive() || b->rb->isStaticOrKinematicObject()) continue;
      btVector3 blo, bhi;
      b->rb->getAabb(blo, bhi);
      if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) b->rb->activate(true);
    }
  }

  void syncCollider(ColliderEntry& e) {
    Collider& c = *e.collider;
    SceneObject& obj = c.object();
    if (e.dirty || c.isTrigger != e.trigger || c.yielding != e.yielding || obj.layer() != e.layer || !(c.shape() == e.built)) {
      rebuildCollider(e);
      return;
    }
    const uint64_t v = obj.placementVersion();
    if (v == e.version) return;
    e.version = v;
    if (obj.lossyScale() != e.builtScale) {
      rebuildCollider(e);
      return;
    }
    if (e.member || !e.inWorld) return;  // a body's part moves with the body
    if (!e.moving) {
      e.moving = true;
      setStandaloneKind(e);
    }
    placeStandalone(e);
    world.updateSingleAabb(e.object.get());
  }

  // ---- bodies ----
  void rebuildBody(BodyEntry& b) {
    Body& body = *b.body;
    SceneObject& obj = body.object();
    removeBody(b);
    b.members.clear();
    for (auto& comp : obj.components())
      if (auto* c = componentCast<Collider>(comp.get()))
        if (c->entry_ && c->entry_->active && c->entry_->member == &b) b.members.push_back(c->entry_);
    std::sort(b.members.begin(), b.members.end(), [](ColliderEntry* x, ColliderEntry* y) { return x->id < y->id; });
    const bool kinematic = body.isKinematic();
    for (ColliderEntry* m : b.members)
      if (!kinematic && m->built.kind == ColliderShape::Kind::Mesh)
        throw std::invalid_argument(
            "MeshCollider on '" + obj.path() +
            "': a triangle mesh cannot move with a dynamic Body; make the Body kinematic or use another collider");
    // A mass set in code after the body started is checked by its field's rule here, where
    // the world first uses it.
    if (!kinematic) checkFieldValue(body, "mass");

    btCollisionShape* shape = &b.empty;
    b.compound.reset();
    b.usesCompound = false;
    if (b.members.size() == 1 && b.members[0]->offset.getOrigin().isZero()) {
      shape = b.members[0]->shape.get();
    } else if (!b.members.empty()) {
      b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
      for (size_t i = 0; i < b.members.size(); ++i) {
        b.compound->addChildShape(b.members[i]->offset, b.members[i]->shape.get());
        b.members[i]->childIndex = static_cast<int>(i);
      }
      shape = b.compound.get();
      b.usesCompound = true;
    }
    const btScalar mass = kinematic ? 0.f : body.mass;
    btVector3 inertia(0, 0, 0);
    if (!kinematic && !b.members.empty()) shape->calculateLocalInertia(mass, inertia);
    if (!b.rb) {
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      b.rb = std::make_unique<btRigidBody>(info);
      b.rb->setUserIndex(kOwnerBody);
      b.rb->setUserPointer(&b);
    } else {
      b.rb->setCollisionShape(shape);
      b.rb->setMassProps(mass, inertia);
    }
    btRigidBody& rb = *b.rb;
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setUserIndex2(kHasBody | kMoving);
    rb.setFlags(body.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    rb.setAngularFactor(body.freezeRotation ? 0.f : 1.f);
    const btTransform t = placementOf(obj);
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    if (kinematic != b.kinematicBuilt || !b.inWorld) {
      rb.setLinearVelocity(toBt(kinematic ? Vec3(0.f) : body.velocity_));
      rb.setAngularVelocity(toBt(kinematic ? Vec3(0.f) : body.angularVelocity_));
    }
    rb.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rb.setDeactivationTime(0.f);
    b.kinematicBuilt = kinematic;
    b.massBuilt = body.mass;
    const int layer = obj.layer();
    b.layerBuilt = layer;
    b.dirty = false;
    b.version = obj.placementVersion();
    // A kinematic body without colliders (a pickup in flight) has nothing to simulate or to
    // touch: it stays out of Bullet's world, where a flock of them flying to one point would
    // make the broadphase meet every pair of them each step.
    if (kinematic && b.members.empty()) return;
    world.addRigidBody(&rb, b.members.empty() ? 0 : groupOf(layer), b.members.empty() ? 0 : maskOf(layer));
    if (!body.useGravity || kinematic) rb.setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
  }

  void syncBody(BodyEntry& b) {
    Body& body = *b.body;
    SceneObject& obj = body.object();
    if (b.dirty || body.isKinematic() != b.kinematicBuilt || body.mass != b.massBuilt || obj.layer() != b.layerBuilt)
      rebuildBody(b);
    btRigidBody& rb = *b.rb;
    const float step = scene.fixedDeltaTime > 0.f ? scene.fixedDeltaTime : 0.02f;
    auto damping = [step](float drag) {
      // Bullet scales by (1 - d)^step; this makes one step scale by 1 / (1 + drag * step).
      return drag > 0.f ? std::clamp(1.f - std::pow(1.f + drag * step, -1.f / step), 0.f, 1.f) : 0.f;
    };
    rb.setDamping(damping(body.drag), damping(body.angularDrag));
    const bool gravityOn = !(rb.getFlags() & BT_DISABLE_WORLD_GRAVITY);
    if (gravityOn != body.useGravity && !body.isKinematic()) {
      rb.setFlags(body.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(body.useGravity ? world.getGravity() : btVector3(0, 0, 0));
    }
    rb.setAngularFactor(body.freezeRotation ? 0.f : 1.f);
    bool wake = body.wake_;
    const uint64_t v = obj.placementVersion();
    if (v != b.version) {  // moved by a component: take the new placement
      const btTransform t = placementOf(obj);
      rb.setWorldTransform(t);
      if (!body.isKinematic()) rb.setInterpolationWorldTransform(t);
      b.version = v;
      wake = true;
    }
    if (body.hasMove_ || body.hasTurn_) {
      btTransform t = rb.getWorldTransform();
      if (body.hasMove_) t.setOrigin(toBt(body.movePosition_));
      if (body.hasTurn_) t.setRotation(toBt(body.moveRotation_));
      rb.setWorldTransform(t);
      wake = true;
    }
    if (!body.isKinematic()) {
      if (body.velocitySet_) rb.setLinearVelocity(toBt(body.velocity_));
      if (body.angularSet_) rb.setAngularVelocity(toBt(body.angularVelocity_));
      if (body.pendingVelocity_ != Vec3(0.f)) rb.setLinearVelocity(rb.getLinearVelocity() + toBt(body.pendingVelocity_));
      wake = wake || body.velocitySet_ || body.angularSet_;
    }
    body.velocity_ += body.pendingVelocity_;
    body.pendingVelocity_ = Vec3(0.f);
    body.velocitySet_ = body.angularSet_ = body.wake_ = false;
    if (wake && !body.isKinematic()) rb.activate(true);
  }

  void synchronize() {
    for (size_t i = 0; i < activeColliders.size(); ++i) syncCollider(*activeColliders[i]);
    for (size_t i = 0; i < activeBodies.size(); ++i) syncBody(*activeBodies[i]);
    syncedClock = scene.placementClock();
    syncedStructure = structure;
  }

  // Casts come in dozens a frame (price cards, the camera, particles): they synchronise only
  // when something moved, or a collider or body came or went, since the last synchronisation.
  // A collider's own values (its size, its trigger flag) reach casts with the next move or
  // step, whichever comes first.
  // A ray test of the whole world (spheres and capsules tested exactly, see RoundAwareRay).
  void rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb);
  void synchronizeForCasts() {
    if (scene.placementClock() == syncedClock && structure == syncedStructure) return;
    synchronize();
  }
  uint64_t structure = 1;  // bumped when a collider or body comes, goes or changes its filter
  uint64_t syncedClock = 0, syncedStructure = 0;

  // ---- after the step ----
  struct PushOut : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    btVector3 push{0, 0, 0};
    btScalar depth = 0;
    explicit PushOut(const btCollisionObject* s) : self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ContactResultCallback::needsCollision(proxy)) return false;
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      // Solid colliders of their own that do not give way; other bodies are the solver's business.
      return o->getUserIndex() == kOwnerCollider && !(o->getUserIndex2() & kTrigger) &&
             !static_cast<const ColliderEntry*>(o->getUserPointer())->yielding && ownerObject(o) != ownerObject(self);
    }
    // A character without gravity walks on the ground and is placed by its own component: it
    // is pushed out sideways only, by as far as it takes to clear the contact that way.  Pushed
    // up a rounded obstacle (a rock, a trunk, a collider that comes back round it) it would
    // climb and never come down; a contact that is mostly from above or below is left to the
    // character's own placement.
    static constexpr btScalar kLeastSideways = 0.3f;
    bool sidewaysOnly = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
      const btScalar d = cp.getDistance();
      btVector3 n = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
      if (d >= 0) return 0;
      if (!sidewaysOnly) {
        if (-d > depth) {
          depth = -d;
          push = n;
        }
        return 0;
      }
      n.setY(0);
      const btScalar sideways = n.length();
      if (sideways < kLeastSideways) return 0;
      const btScalar needed = -d / sideways;
      if (needed > depth) {
        depth = needed;
        push = n / sideways;
      }
      return 0;
    }
  };

  void pushOutCharacters() {
    for (BodyEntry* b : activeBodies) {
      if (!b->body->character || !b->inWorld || b->members.empty()) continue;
      btRigidBody& rb = *b->rb;
      for (int iter = 0; iter < 8; ++iter) {
        PushOut cb(&rb);
        cb.sidewaysOnly = !b->body->useGravity;
        cb.m_collisionFilterGroup = rb.getBroadphaseHandle()->m_collisionFilterGroup;
        cb.m_collisionFilterMask = rb.getBroadphaseHandle()->m_collisionFilterMask;
        world.contactTest(&rb, cb);
        if (cb.depth <= 1e-4f) break;
        btTransform t = rb.getWorldTransform();
        t.setOrigin(t.getOrigin() + cb.push * (cb.depth + 1e-4f));
        rb.setWorldTransform(t);
        // Keep no speed into the obstacle.
        const btScalar into = rb.getLinearVelocity().dot(cb.push);
        if (into < 0 && !b->body->isKinematic()) rb.setLinearVelocity(rb.getLinearVelocity() - cb.push * into);
        b->body->hasMove_ = true;  // written back below
      }
    }
  }

  void writeBack() {
    for (BodyEntry* b : activeBodies) {
      Body& body = *b->body;
      if (!b->inWorld) continue;
      btRigidBody& rb = *b->rb;
      const bool moved = body.hasMove_ || body.hasTurn_;
      body.hasMove_ = body.hasTurn_ = false;
      if (body.isKinematic() && !moved) continue;
      body.sleeping_ = !body.isKinematic() && !rb.isActive();
      if (body.sleeping_ && !moved) {
        body.velocity_ = body.angularVelocity_ = Vec3(0.f);
        continue;
      }
      SceneObject& obj = body.object();
      if (body.character && !body.useGravity) {
        // Its own component places it (it walks on the ground, without gravity): contacts move
        // it sideways only, so it is never lifted onto what it walks into, and leave it no
        // speed, which with nothing to slow it would carry it off for good.
        btTransform level = rb.getWorldTransform();
        btVector3 at = level.getOrigin();
        at.setY(obj.position().y);
        level.setOrigin(at);
        rb.setWorldTransform(level);
        rb.setLinearVelocity(btVector3(0, 0, 0));
      }
      const btTransform& t = rb.getWorldTransform();
      obj.setPositionAndRotation(fromBt(t.getOrigin()), fromBt(t.getRotation()));
      b->version = obj.placementVersion();
      if (!body.isKinematic()) {
        body.velocity_ = fromBt(rb.getLinearVelocity());
        body.angularVelocity_ = fromBt(rb.getAngularVelocity());
      }
    }
  }

  // A trigger pair of spheres and capsules needs no contact points, only whether they
  // overlap: it is tested here, as Bullet decides it (the cores closer than the sum of the
  // radii), and never gets a Bullet algorithm or manifold.  Every other pair goes to
  // Bullet's narrowphase.
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!pair.m_algorithm && ((a->getUserIndex2() | b->getUserIndex2()) & kTrigger) && roundShape(a->getCollisionShape()) &&
        roundShape(b->getCollisionShape())) {
      static_cast<Impl*>(static_cast<PairDispatcher&>(dispatcher).owner)->testRound(a, b);
      return;
    }
    triggerAwareNearCallback(pair, dispatcher, info);
  }
  void testRound(const btCollisionObject* o0, const btCollisionObject* o1) {
    const RoundCore c0 = roundCore(o0), c1 = roundCore(o1);
    btVector3 p0, p1;
    closestOnSegments(c0.a, c0.b, c1.a, c1.b, p0, p1);
    const btVector3 diff = p0 - p1;
    const btScalar len = diff.length();
    const btScalar depth = len - (c0.radius + c1.radius);
    if (!(depth < kTriggerDepth)) return;
    const btVector3 normalOnB = len > SIMD_EPSILON ? diff / len : btVector3(1, 0, 0);
    btManifoldPoint p(p0 - normalOnB * c0.radius, p1 + normalOnB * c1.radius, normalOnB, depth);
    p.m_positionWorldOnB = p1 + normalOnB * c1.radius;
    p.m_index0 = p.m_index1 = -1;
    addTouch(o0, o1, p);
  }

  void collectTouches() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      if (points == 0) continue;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      const bool trigger = ((o0->getUserIndex2() | o1->getUserIndex2()) & kTrigger) != 0;
      // Between two single shapes every point is of the same pair: only the deepest counts.
      const bool single = !usesCompound(o0) && !usesCompound(o1);
      int deepest = -1;
      for (int j = 0; j < points; ++j) {
        const btManifoldPoint& p = m->getContactPoint(j);
        if (trigger && p.getDistance() >= kTriggerDepth) continue;
        if (single) {
          if (deepest < 0 || p.getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
          continue;
        }
        addTouch(o0, o1, p);
      }
      if (deepest >= 0) addTouch(o0, o1, m->getContactPoint(deepest));
    }
    // One touch per pair, the deepest point; in pair order.  Sorted through a small record:
    // the touches themselves are large and a melee has thousands.
    order.clear();
    uint64_t highest = 0;
    for (size_t i = 0; i < touches.size(); ++i) {
      order.push_back({touches[i].key, touches[i].depth, static_cast<uint32_t>(i)});
      highest = std::max(highest, touches[i].key.high);  // the larger id of each pair
    }
    if (highest >> 32) {
      std::sort(order.begin(), order.end(), [](const TouchOrder& x, const TouchOrder& y) {
        return x.key == y.key ? (x.depth != y.depth ? x.depth < y.depth : x.index < y.index) : x.key < y.key;
      });
    } else {
      radixSortByKey(highest);  // stable: equal keys keep their order of arrival
    }
    // Of the touches of one pair, the deepest (the first of equal depth).
    sorted.clear();
    for (size_t i = 0; i < order.size();) {
      size_t best = i, j = i + 1;
      for (; j < order.size() && order[j].key == order[i].key; ++j)
        if (order[j].depth < order[best].depth) best = j;
      sorted.push_back(touches[order[best].index]);
      i = j;
    }
    touches.swap(sorted);
  }
  struct TouchOrder {
    PairKey key;
    btScalar depth;
    uint32_t index;
  };
  // Least-significant-digit radix sort of `order` by key, both ids below 2^32 (and at most
  // `highest`), a byte a pass over as many bytes as the ids use.
  void radixSortByKey(uint64_t highest) {
    int bytes = 1;
    while (bytes < 4 && (highest >> (8 * bytes))) ++bytes;
    spare.resize(order.size());
    for (int pass = 0; pass < 2 * bytes; ++pass) {
      const bool lowPart = pass >= bytes;  // the high id is the less significant half
      const int shift = 8 * (lowPart ? pass - bytes : pass);
      size_t count[257] = {};
      for (const TouchOrder& t : order) ++count[((lowPart ? t.key.low : t.key.high) >> shift & 0xff) + 1];
      for (int d = 0; d < 256; ++d) count[d + 1] += count[d];
      for (const TouchOrder& t : order) spare[count[(lowPart ? t.key.low : t.key.high) >> shift & 0xff]++] = t;
      order.swap(spare);
    }
  }
  std::vector<TouchOrder> order, spare;
  std::vector<Touch> sorted;
  static bool usesCompound(const btCollisionObject* o) {
    return o->getUserIndex() == kOwnerBody && static_cast<const BodyEntry*>(o->getUserPointer())->usesCompound;
  }
  void addTouch(const btCollisionObject* o0, const btCollisionObject* o1, const btManifoldPoint& p) {
    ColliderEntry* a = resolveEntry(o0, p.m_index0);
    ColliderEntry* b = resolveEntry(o1, p.m_index1);
    if (!a || !b || a == b || !a->active || !b->active) return;
    Vec3 normal = fromBt(p.m_normalWorldOnB);  // from b towards a
    if (a->id > b->id) {
      std::swap(a, b);
      normal = -normal;
    }
    touches.push_back({{a->id, b->id}, a, b, p.getDistance(), fromBt(p.getPositionWorldOnB()), normal});
  }

  // This step's touches against last step's pairs, both in key order: a touch of a known
  // pair stays, a new one begins, a known pair without a touch ends.  The reports come out
  // in key order.
  void buildReports() {
    reports.clear();
    nextPairs.clear();
    size_t old = 0;
    auto ended = [&](const PairRecord& r) {
      // A pair dropped by deactivation or disabling ends silently.
      if (r.low->active && r.high->active && r.low->epoch == r.lowEpoch && r.high->epoch == r.highEpoch)
        reports.push_back({r.key, r.low, r.high, r.lowEpoch, r.highEpoch, Phase::End, r.trigger, Vec3(0.f), Vec3(0.f)});
    };
    for (const Touch& t : touches) {
      for (; old < pairs.size() && pairs[old].key < t.key; ++old) ended(pairs[old]);
      bool fresh = true;
      if (old < pairs.size() && pairs[old].key == t.key) {
        const PairRecord& r = pairs[old++];
        fresh = r.lowEpoch != t.low->epoch || r.highEpoch != t.high->epoch;  // dropped since
      }
      const bool trigger = t.low->trigger || t.high->trigger;
      nextPairs.push_back({t.key, t.low, t.high, t.low->epoch, t.high->epoch, trigger});
      reports.push_back(
          {t.key, t.low, t.high, t.low->epoch, t.high->epoch, fresh ? Phase::Begin : Phase::Stay, trigger, t.point, t.normal});
    }
    for (; old < pairs.size(); ++old) ended(pairs[old]);
    pairs.swap(nextPairs);
  }

  bool alive(const Report& r) const {
    // Entries are freed only when a collider is destroyed (tools, not play): until then the
    // report's entries are there to look at.
    if (collidersDestroyed != destroyedBeforeReports) {
      auto it = colliders.find(r.key.low);
      auto jt = colliders.find(r.key.high);
      if (it == colliders.end() || jt == colliders.end() || it->second.get() != r.low || jt->second.get() != r.high) return false;
    }
    return r.low->active && r.high->active && r.low->epoch == r.lowEpoch && r.high->epoch == r.highEpoch;
  }

  void tell(const Report& r, ColliderEntry* self, ColliderEntry* other, const Vec3& normal) {
    // An earlier handler may have destroyed either side: look before touching the entries.
    if (!alive(r)) return;
    SceneObject& obj = self->collider->object();
    ContactInfo info;
    info.other = &other->collider->object();
    info.otherCollider = other->collider;
    info.otherIsTrigger = other->trigger;
    info.point = r.point;
    info.normal = normal;
    const uint8_t report = r.trigger ? (r.phase == Phase::Begin  ? Component::kDeafTriggerEnter
                                        : r.phase == Phase::Stay ? Component::kDeafTriggerInside
                                                                 : Component::kDeafTriggerLeave)
                                     : (r.phase == Phase::Begin  ? Component::kDeafContactBegin
                                        : r.phase == Phase::Stay ? Component::kDeafDuringContact
                                                                 : Component::kDeafContactEnd);
    // By index: a handler may add components.
    for (size_t i = 0; i < obj.components().size(); ++i) {
      Component* c = obj.components()[i].get();
      if (c->ignores(report)) continue;  // its handler is the empty default
      if (!alive(r)) return;
      if (!obj.activeInHierarchy() || !c->isActiveAndEnabled()) continue;
      if (r.trigger) {
        if (r.phase == Phase::Begin) c->triggerEnter(info);
        else if (r.phase == Phase::Stay) c->triggerInside(info);
        else c->triggerLeave(info);
      } else {
        if (r.phase == Phase::Begin) c->contactBegin(info);
        else if (r.phase == Phase::Stay) c->duringContact(info);
        else c->contactEnd(info);
      }
    }
  }

  void dispatchReports() {
    destroyedBeforeReports = collidersDestroyed;
    for (size_t i = 0; i < reports.size(); ++i) {
      const Report r = reports[i];
      tell(r, r.low, r.high, r.normal);
      tell(r, r.high, r.low, -r.normal);
    }
  }
};

// ================================================================ 5. casts

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  uint32_t layerMask;
  bool hitTriggers;
  int part = -1;
  RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return castAccepts(proxy, layerMask, hitTriggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
};

// Every collider along the ray, not just the nearest: Bullet keeps testing past a hit as long
// as the accepted fraction is left at 1.
struct AllHitsCallback : btCollisionWorld::RayResultCallback {
  struct Found {
    const btCollisionObject* object;
    int part;
    btScalar fraction;
    btVector3 normal;
  };
  uint32_t layerMask;
  bool hitTriggers;
  btVector3 from, to;
  std::vector<Found> found;
  AllHitsCallback(const btVector3& a, const btVector3& b, uint32_t mask, bool triggers)
      : layerMask(mask), hitTriggers(triggers), from(a), to(b) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return castAccepts(proxy, layerMask, hitTriggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    m_collisionObject = r.m_collisionObject;
    const btVector3 n =
        normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    found.push_back({r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1, r.m_hitFraction, n});
    return m_closestHitFraction;
  }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  uint32_t layerMask;
  bool hitTriggers;
  int part = -1;
  SweepCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
      : ClosestConvexResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return castAccepts(proxy, layerMask, hitTriggers); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
};

// The first point where the segment from + t (to - from), t in [0, 1], enters a sphere or a
// capsule, exactly; Bullet's general convex cast iterates towards it (to within about a
// centimetre) and was most of a cast's cost.  As Bullet's cast does, a segment that starts
// inside the shape does not hit it.
bool rayEntersRound(const btVector3& from, const btVector3& to, const RoundCore& c, btScalar& fraction, btVector3& normal) {
  const btVector3 d = to - from;
  const btScalar r2 = c.radius * c.radius;
  const btVector3 axis = c.b - c.a;
  const btScalar len2 = axis.length2();
  {
    const btScalar s = len2 > SIMD_EPSILON ? btClamped((from - c.a).dot(axis) / len2, btScalar(0), btScalar(1)) : btScalar(0);
    if ((from - (c.a + axis * s)).length2() <= r2) return false;
  }
  const btScalar dd = d.length2();
  if (dd <= SIMD_EPSILON) return false;
  btScalar best = 2;
  btVector3 at(0, 0, 0);  // the point on the core nearest the hit
  auto sphere = [&](const btVector3& centre) {
    const btVector3 m = from - centre;
    const btScalar b = m.dot(d), cc = m.length2() - r2, disc = b * b - dd * cc;
    if (disc < 0) return;
    const btScalar t = (-b - btSqrt(disc)) / dd;
    if (t >= 0 && t <= 1 && t < best) {
      best = t;
      at = centre;
    }
  };
  if (len2 > SIMD_EPSILON) {
    // The side: the parts across the axis meet the circle of the radius.
    const btVector3 m = from - c.a;
    const btScalar md = m.dot(axis), nd = d.dot(axis);
    const btVector3 dp = d - axis * (nd / len2), mp = m - axis * (md / len2);
    const btScalar a = dp.length2(), b = mp.dot(dp), cc = mp.length2() - r2;
    const btScalar disc = b * b - a * cc;
    if (a > SIMD_EPSILON && disc >= 0) {
      const btScalar t = (-b - btSqrt(disc)) / a, s = (md + t * nd) / len2;
      if (t >= 0 && t <= 1 && s >= 0 && s <= 1) {
        best = t;
        at = c.a + axis * s;
      }
    }
    sphere(c.b);
  }
  sphere(c.a);
  if (best > 1) return false;
  fraction = best;
  normal = (from + d * best - at) / c.radius;
  return true;
}

// Bullet's ray test over the broadphase, with spheres and capsules tested exactly (above) and
// every other shape by Bullet, in the broadphase's order as Bullet's own does.
struct RoundAwareRay : btBroadphaseRayCallback {
  btVector3 from, to;
  btTransform fromT, toT;
  btCollisionWorld::RayResultCallback& result;
  RoundAwareRay(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& cb)
      : from(a), to(b), fromT(btQuaternion::getIdentity(), a), toT(btQuaternion::getIdentity(), b), result(cb) {
    btVector3 dir = (b - a).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0;
    }
    m_lambda_max = dir.dot(b - a);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == btScalar(0)) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(o->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    if (roundShape(shape)) {
      hitRound(o, shape, o->getWorldTransform(), -1);
    } else if (roundCompound(shape)) {
      // A body of spheres and capsules: each part as Bullet reports a compound's (its index).
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        hitRound(o, compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), i);
    } else {
      btCollisionWorld::rayTestSingle(fromT, toT, o, shape, o->getWorldTransform(), result);
    }
    return true;
  }
  static bool roundCompound(const btCollisionShape* s) {
    if (s->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
    const auto* compound = static_cast<const btCompoundShape*>(s);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      if (!roundShape(compound->getChildShape(i))) return false;
    return compound->getNumChildShapes() > 0;
  }
  void hitRound(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& at, int part) {
    btScalar t;
    btVector3 n;
    if (!rayEntersRound(from, to, roundCore(shape, at), t, n) || !(t < result.m_closestHitFraction)) return;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = part;
    btCollisionWorld::LocalRayResult hit(o, part >= 0 ? &info : nullptr, n, t);
    result.addSingleResult(hit, true);
  }
};

}  // namespace

void PhysicsWorld::Impl::rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
  RoundAwareRay ray(from, to, cb);
  world.getBroadphase()->rayTest(from, to, ray, btVector3(0, 0, 0), btVector3(0, 0, 0));
}

namespace {

// Direction and length of a cast, or nothing for a degenerate one.
bool castSpan(const Vec3& direction, float maxDistance, Vec3& dir, float& length) {
  dir = normalized(direction);
  if (dir == Vec3(0.f) || std::isnan(maxDistance) || !(maxDistance > 0.f)) return false;
  length = std::min(maxDistance, PhysicsWorld::kMaxCastDistance);
  return true;
}

}  // namespace

// ================================================================ 6. PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene& scene) : EngineSystem(scene), impl_(std::make_unique<Impl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::physicsStep(float dt) {
  impl_->synchronize();
  impl_->touches.clear();  // the near callback adds the trigger overlaps it tests itself
  impl_->world.stepSimulation(dt, 0, dt);
  ++steps_;
  impl_->pushOutCharacters();
  impl_->writeBack();
  impl_->collectTouches();
  impl_->buildReports();
  impl_->dispatchReports();
}

void PhysicsWorld::synchronize() { impl_->synchronize(); }

Vec3 PhysicsWorld::gravity() const { return fromBt(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g) {
  impl_->world.setGravity(toBt(g));
  for (BodyEntry* b : impl_->activeBodies)
    if (b->rb && b->body->useGravity && !b->body->isKinematic()) {
      b->rb->setGravity(toBt(g));
      b->rb->activate(true);
    }
}

namespace {
void checkLayer(int layer, const char* what) {
  if (layer < 0 || layer >= PhysicsWorld::kLayerCount)
    throw std::invalid_argument(std::string("PhysicsWorld: ") + what + " must be a layer from 0 to 31, got " +
                                std::to_string(layer));
}
}  // namespace

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
  checkLayer(layerA, "layerA");
  checkLayer(layerB, "layerB");
  auto set = [&](int a, int b) {
    if (collide) impl_->layerMasks[a] |= 1u << b;
    else impl_->layerMasks[a] &= ~(1u << b);
  };
  set(layerA, layerB);
  set(layerB, layerA);
  ++impl_->structure;
  // Objects on these layers take their new masks at the next synchronisation.
  for (ColliderEntry* e : impl_->activeColliders)
    if (e->layer == layerA || e->layer == layerB) {
      e->dirty = true;
      if (e->member) e->member->dirty = true;
    }
  for (BodyEntry* b : impl_->activeBodies)
    if (b->body->object().layer() == layerA || b->body->object().layer() == layerB) b->dirty = true;
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
  checkLayer(layerA, "layerA");
  checkLayer(layerB, "layerB");
  return (impl_->layerMasks[layerA] >> layerB) & 1u;
}

namespace {
std::optional<RaycastHit> makeHit(const btCollisionObject* o, int part, float fraction, float length, const btVector3& point,
                                  const btVector3& normal) {
  ColliderEntry* e = o ? resolveEntry(o, part) : nullptr;
  if (!e) return std::nullopt;
  RaycastHit hit;
  hit.collider = e->collider;
  hit.object = &e->collider->object();
  hit.point = fromBt(point);
  hit.normal = normalized(fromBt(normal));
  hit.distance = fraction * length;
  return hit;
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                                                bool hitTriggers) {
  Vec3 dir;
  float length;
  if (!castSpan(direction, maxDistance, dir, length)) return std::nullopt;
  impl_->synchronizeForCasts();
  const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
  RayCallback cb(from, to, layerMask, hitTriggers);
  impl_->rayTest(from, to, cb);
  scene().debugMarks().cast(origin, cb.hasHit() ? fromBt(cb.m_hitPointWorld) : origin + dir * length, cb.hasHit(),
                            scene().unscaledTime());
  if (!cb.hasHit()) return std::nullopt;
  return makeHit(cb.m_collisionObject, cb.part, cb.m_closestHitFraction, length, cb.m_hitPointWorld, cb.m_hitNormalWorld);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                                                 bool hitTriggers) {
  std::vector<RaycastHit> hits;
  Vec3 dir;
  float length;
  if (!castSpan(direction, maxDistance, dir, length)) return hits;
  impl_->synchronizeForCasts();
  const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
  AllHitsCallback cb(from, to, layerMask, hitTriggers);
  impl_->rayTest(from, to, cb);
  for (const auto& f : cb.found)
    if (auto hit = makeHit(f.object, f.part, static_cast<float>(f.fraction), length, from.lerp(to, f.fraction), f.normal))
      hits.push_back(*hit);
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  scene().debugMarks().cast(origin, hits.empty() ? origin + dir * length : hits.back().point, !hits.empty(),
                            scene().unscaledTime());
  return hits;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                                   uint32_t layerMask, bool hitTriggers) {
  if (!std::isfinite(radius) || radius <= 0.f)
    throw std::invalid_argument("PhysicsWorld::sphereCast: radius must be above 0, got " + std::to_string(radius));
  Vec3 dir;
  float length;
  if (!castSpan(direction, maxDistance, dir, length)) return std::nullopt;
  impl_->synchronizeForCasts();
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), toBt(origin));
  const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * length));
  SweepCallback cb(from.getOrigin(), to.getOrigin(), layerMask, hitTriggers);
  impl_->world.convexSweepTest(&sphere, from, to, cb);
  scene().debugMarks().cast(origin, cb.hasHit() ? fromBt(cb.m_hitPointWorld) : origin + dir * length, cb.hasHit(),
                            scene().unscaledTime());
  if (!cb.hasHit()) return std::nullopt;
  return makeHit(cb.m_hitCollisionObject, cb.part, cb.m_closestHitFraction, length, cb.m_hitPointWorld, cb.m_hitNormalWorld);
}

std::vector<std::pair<Vec3, Vec3>> PhysicsWorld::contactPoints() const {
  std::vector<std::pair<Vec3, Vec3>> out;
  const int n = impl_->dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() <= 0.f) out.push_back({fromBt(p.getPositionWorldOnB()), fromBt(p.m_normalWorldOnB)});
    }
  }
  return out;
}

std::vector<Collider*> PhysicsWorld::colliders() const {
  std::vector<Collider*> out;
  for (ColliderEntry* e : impl_->activeColliders) out.push_back(e->collider);
  return out;
}

std::vector<Collider*> PhysicsWorld::staticObstacles() const {
  std::vector<Collider*> out;
  for (ColliderEntry* e : impl_->activeColliders)
    if (e->collider->staticObstacle && !e->collider->isTrigger) out.push_back(e->collider);
  return out;
}

std::vector<Collider*> PhysicsWorld::groundColliders() const {
  std::vector<Collider*> out;
  for (ColliderEntry* e : impl_->activeColliders)
    if (e->collider->isGround() && !e->collider->isTrigger) out.push_back(e->collider);
  return out;
}

size_t PhysicsWorld::pairCount() const { return impl_->pairs.size(); }

// ---- lifecycle notifications ----

void PhysicsWorld::colliderActivated(Collider& c) {
  ++impl_->structure;
  auto& slot = impl_->colliders[c.id()];
  if (!slot) {
    slot = std::make_unique<ColliderEntry>();
    slot->collider = &c;
    slot->id = c.id();
    c.entry_ = slot.get();
  }
  ColliderEntry& e = *slot;
  e.active = true;
  e.dirty = true;
  Impl::insertSorted(impl_->activeColliders, &e);
  if (BodyEntry* b = impl_->activeBodyOf(c.object())) b->dirty = true;
}

void PhysicsWorld::colliderDeactivated(Collider& c) {
  ++impl_->structure;
  ColliderEntry* e = c.entry_;
  if (!e || !e->active) return;
  e->active = false;
  ++e->epoch;  // its pairs end here, silently
  Impl::eraseSorted(impl_->activeColliders, e);
  impl_->removeStandalone(*e);
  if (e->member) e->member->dirty = true;
}

void PhysicsWorld::colliderDestroyed(Collider& c) {
  ++impl_->structure;
  ColliderEntry* e = c.entry_;
  if (!e) return;
  colliderDeactivated(c);
  if (BodyEntry* b = e->member) {
    // The body must not keep a shape that is about to go.
    impl_->removeBody(*b);
    b->rb->setCollisionShape(&b->empty);
    b->compound.reset();
    b->members.erase(std::remove(b->members.begin(), b->members.end(), e), b->members.end());
    b->dirty = true;
  }
  std::erase_if(impl_->pairs, [e](const PairRecord& r) { return r.low == e || r.high == e; });
  ++impl_->collidersDestroyed;
  c.entry_ = nullptr;
  impl_->colliders.erase(c.id());
}

void PhysicsWorld::colliderChanged(Collider&) { ++impl_->structure; }

void PhysicsWorld::bodyActivated(Body& b) {
  ++impl_->structure;
  auto& slot = impl_->bodies[b.id()];
  if (!slot) {
    slot = std::make_unique<BodyEntry>();
    slot->body = &b;
    slot->id = b.id();
    b.entry_ = slot.get();
  }
  BodyEntry& e = *slot;
  e.active = true;
  e.dirty = true;
  Impl::insertSorted(impl_->activeBodies, &e);
  for (auto& comp : b.object().components())
    if (auto* c = componentCast<Collider>(comp.get()))
      if (c->entry_ && c->entry_->active) c->entry_->dirty = true;
}

void PhysicsWorld::bodyDeactivated(Body& b) {
  ++impl_->structure;
  BodyEntry* e = b.entry_;
  if (!e || !e->active) return;
  e->active = false;
  Impl::eraseSorted(impl_->activeBodies, e);
  impl_->removeBody(*e);
  for (ColliderEntry* m : e->members) {
    m->member = nullptr;
    m->dirty = true;
  }
  e->members.clear();
  e->dirty = true;
}

void PhysicsWorld::bodyDestroyed(Body& b) {
  ++impl_->structure;
  BodyEntry* e = b.entry_;
  if (!e) return;
  bodyDeactivated(b);
  for (auto& [id, c] : impl_->colliders)
    if (c->member == e) c->member = nullptr;
  b.entry_ = nullptr;
  impl_->bodies.erase(b.id());
}

// ================================================================ 7. the plain Bullet copy

struct PlainBulletWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btRigidBody>> bodies;  // shapes stay the PhysicsWorld's

  ~Impl() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  // As a plain Bullet program adds things: rigid bodies throughout (mass 0 for what does not
  // move), Bullet's default filters, triggers as bodies without contact response.
  void add(const btCollisionObject& from, const btRigidBody* dynamic, bool trigger) {
    btCollisionShape* shape = const_cast<btCollisionShape*>(from.getCollisionShape());
    const bool kinematic = from.isKinematicObject();
    const btScalar mass = dynamic && !kinematic ? btScalar(1) / dynamic->getInvMass() : btScalar(0);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = from.getWorldTransform();
    if (dynamic) {
      info.m_linearDamping = dynamic->getLinearDamping();
      info.m_angularDamping = dynamic->getAngularDamping();
    }
    auto rb = std::make_unique<btRigidBody>(info);
    int flags = rb->getCollisionFlags();
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb->setCollisionFlags(flags);
    if (kinematic) rb->setActivationState(DISABLE_DEACTIVATION);
    if (dynamic && mass > 0) {
      rb->setLinearVelocity(dynamic->getLinearVelocity());
      rb->setAngularVelocity(dynamic->getAngularVelocity());
      rb->setAngularFactor(dynamic->getAngularFactor());
    }
    world.addRigidBody(rb.get());
    bodies.push_back(std::move(rb));
  }
};

PlainBulletWorld::PlainBulletWorld() : impl_(std::make_unique<Impl>()) {}
PlainBulletWorld::~PlainBulletWorld() = default;
void PlainBulletWorld::step(float dt) { impl_->world.stepSimulation(dt, 0, dt); }
size_t PlainBulletWorld::objectCount() const { return static_cast<size_t>(impl_->world.getNumCollisionObjects()); }
size_t PlainBulletWorld::pairCount() const { return static_cast<size_t>(impl_->world.getPairCache()->getNumOverlappingPairs()); }

std::unique_ptr<PlainBulletWorld> PhysicsWorld::plainCopy() {
  impl_->synchronize();
  std::unique_ptr<PlainBulletWorld> copy(new PlainBulletWorld());
  PlainBulletWorld::Impl& p = *copy->impl_;
  p.world.setGravity(impl_->world.getGravity());
  for (ColliderEntry* e : impl_->activeColliders)
    if (e->inWorld && !e->member) p.add(*e->object, nullptr, e->trigger);
  for (BodyEntry* b : impl_->activeBodies)
    if (b->inWorld && !b->members.empty()) p.add(*b->rb, b->rb.get(), false);
  return copy;
}

}  // namespace ch
