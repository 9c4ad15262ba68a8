#include "hero/worktarget.h"

#include "economy/rock.h"
#include "economy/tree.h"
#include "hero/player.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"

CH_REGISTER_COMPONENT(worktarget) {
  t.field("ring", &worktarget::ring);
  t.field("near", &worktarget::near);
  t.field("working", &worktarget::working);
}

namespace {
bool hasHitsLeft(const ch::SceneObject& o) {
  if (const auto* t = o.getComponent<tree>()) return t->cutnum > 0;
  if (const auto* r = o.getComponent<Rock>()) return r->cutnum > 0;
  return false;
}
}  // namespace

void worktarget::start() {
  player_ = object().getComponent<Player>();
  // The ring lies where the work is, not on the hero.
  if (ring) {
    ring->setParent(nullptr, true);
    ring->setActive(false);
  }
}

void worktarget::physicsStep() {
  // Trigger reports follow the physics step: keep what the last step found, start afresh.
  candidate_ = nearest_;
  nearest_ = nullptr;
}

void worktarget::triggerInside(const ch::ContactInfo& c) {
  if (!c.other || !c.otherIsTrigger || !(c.otherHasTag("Tree") || c.otherHasTag("Rock"))) return;
  if (!hasHitsLeft(*c.other)) return;
  const float d = ch::distance(c.other->position(), object().position());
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
  worked_ = work != nullptr;
  marked_ = work ? work : (player_ && !player_->dead ? candidate_.get() : nullptr);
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
  marked_ = candidate_ = nearest_ = nullptr;
}
