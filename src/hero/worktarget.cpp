#include "hero/worktarget.h"

#include <algorithm>

#include "economy/rock.h"
#include "economy/tree.h"
#include "game_rules.h"
#include "hero/player.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"

CH_REGISTER_COMPONENT(worktarget) {
  t.field("ring", &worktarget::ring);
  t.field("near", &worktarget::near);
  t.field("working", &worktarget::working);
  t.field("reachGap", &worktarget::reachGap, rules::distance());
}

namespace {
bool hasHitsLeft(const ch::SceneObject& o) {
  if (const auto* t = o.getComponent<tree>()) return t->cutnum > 0;
  if (const auto* r = o.getComponent<Rock>()) return r->cutnum > 0;
  return false;
}

// The radius of an object's solid round body (a trunk's capsule, a rock's sphere, the hero's
// capsule), in world units; 0 without one.
float solidRadius(const ch::SceneObject& o) {
  const ch::Vec3 s = o.lossyScale();
  const float scale = std::max(s.x, s.z);
  for (const auto* c : o.getComponents<ch::CapsuleCollider>())
    if (!c->isTrigger) return c->radius * scale;
  for (const auto* c : o.getComponents<ch::SphereCollider>())
    if (!c->isTrigger) return c->radius * scale;
  return 0.f;
}
}  // namespace

void worktarget::start() {
  player_ = object().getComponent<Player>();
  // The ring lies where the work is, not on the hero.
  if (ring) {
    // Without a parent the ring no longer moves or deactivates with the hero, so this component
    // must place and hide it.
    ring->setParent(nullptr, true);
    ring->setActive(false);
  }
}

void worktarget::physicsStep() {
  // Trigger reports follow the physics step: each step finds afresh what lies within reach.
  nearest_ = nullptr;
}

void worktarget::triggerInside(const ch::ContactInfo& c) {
  if (!c.other || !c.otherIsTrigger || !(c.otherHasTag("Tree") || c.otherHasTag("Rock"))) return;
  if (!hasHitsLeft(*c.other)) return;
  ch::Vec3 apart = c.other->position() - object().position();
  apart.y = 0.f;
  const float d = ch::magnitude(apart);
  if (d > solidRadius(*c.other) + solidRadius(object()) + reachGap) return;  // a step short of a swing
  if (!nearest_ || d < nearestDistance_) {
    nearest_ = c.other;
    nearestDistance_ = d;
  }
}

void worktarget::lateFrameStep() {
  ch::SceneObject* work = nullptr;
  if (player_ && !player_->dead) {
    if (player_->tempTree && player_->tempTree->cutnum > 0) work = &player_->tempTree->object();
    else if (player_->tempRock && player_->tempRock->cutnum > 0) work = &player_->tempRock->object();
  }
  // What the latest physics step found (the one before may be a place the hero has left).
  ch::SceneObject* found = nearest_;
  if (!work && found && player_ && !player_->dead) {
    // Within a swing's reach: the hero takes it up as if he had walked into it.
    player_->workOn(*found);
    if (player_->tempTree && &player_->tempTree->object() == found) work = found;
    if (player_->tempRock && &player_->tempRock->object() == found) work = found;
  }
  worked_ = work != nullptr;
  marked_ = work ? work : (player_ && !player_->dead ? found : nullptr);
  if (!ring) return;
  if (!marked_) {
    if (ring->activeSelf()) ring->setActive(false);
    return;
  }
  const ch::Vec3 at = marked_->position();
  ring->setPosition(ch::Vec3(at.x, 0.05f, at.z));
  if (!ring->activeSelf()) ring->setActive(true);
  if (auto* look = ring->getComponent<ch::MeshRenderer>()) look->material.color = worked_ ? working : near;
}

void worktarget::onDeactivation() {
  // The mounted hero takes over; a ring left behind would mark a tree nobody works.
  if (ring) ring->setActive(false);
  marked_ = nearest_ = nullptr;
}
