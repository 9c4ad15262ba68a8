/*
 * Moves the registered particle effects and hands out their collision hits in two passes: the
 * first simulates and collects, the second calls particleHit on the struck objects' components.
 * Between the passes, effects and colliders are remembered by component id and looked up again for
 * each delivery, because a handler may have removed them.
 */
#include "platform/fx/particle_system.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/fx/particle_effect.h"

namespace ch {

void ParticleSystem::frameStep(float dt) {
  struct Pending {
    uint64_t effect;
    ParticleEffect::Hit hit;
  };
  std::vector<Pending> pending;
  std::vector<ParticleEffect::Hit> hits;
  // Iterates over a copy, so an add() or remove() made during the loop cannot invalidate it.
  const std::vector<uint64_t> ids = ids_;
  for (uint64_t id : ids) {
    auto* e = componentCast<ParticleEffect>(scene().componentById(id));
    if (!e || !e->isActiveAndEnabled()) continue;
    hits.clear();
    e->simulate(dt, hits);
    for (auto& h : hits) {
      pending.push_back({id, h});
      scene().debugMarks().particleHit(h.point, h.normal, scene().unscaledTime());
    }
  }
  // Delivered only now, so a handler that moves or stops things cannot change this step's motion.
  for (const Pending& p : pending) {
    auto* e = componentCast<ParticleEffect>(scene().componentById(p.effect));
    // An earlier handler may have removed the struck object: find it through its collider.
    Component* struckCollider = scene().componentById(p.hit.collider);
    // Only the pointer's value is compared here; the struck object is used once its collider is
    // known to exist and still belong to it.
    if (!e || !struckCollider || &struckCollider->object() != p.hit.object) continue;
    SceneObject* struck = p.hit.object;
    if (!struck->activeInHierarchy()) continue;
    // Ids are gathered first because a handler may add or remove components; one added meanwhile
    // does not receive this hit.
    std::vector<uint64_t> receivers;
    for (const auto& c : struck->components()) receivers.push_back(c->id());
    for (uint64_t rid : receivers) {
      Component* c = scene().componentById(rid);
      if (!c || &c->object() != struck || !c->isActiveAndEnabled()) continue;
      c->particleHit(e->object());
    }
    e->countDelivered();
  }
}

void ParticleSystem::add(ParticleEffect& e) {
  if (std::find(ids_.begin(), ids_.end(), e.id()) == ids_.end()) ids_.push_back(e.id());
}

void ParticleSystem::remove(ParticleEffect& e) { std::erase(ids_, e.id()); }

}  // namespace ch
