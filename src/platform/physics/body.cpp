/*
 * Collects what game code asks of a body (velocities, forces, moves, a change of mode) in its own
 * fields, without touching Bullet. PhysicsWorld, a friend, reads those fields when it synchronises
 * and writes the results back after the step. Forces are turned into velocity changes at once and
 * add up in pendingVelocity_ until then. Activation checks the object's colliders before the body
 * registers, so a throw leaves the world unaware of it.
 */
#include "platform/physics/body.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace ch {

CH_REGISTER_COMPONENT(Body) {
  t.field("mass", &Body::mass, above(0));
  t.field("drag", &Body::drag, atLeast(0));
  t.field("angularDrag", &Body::angularDrag, atLeast(0));
  t.field("useGravity", &Body::useGravity);
  t.field("freezeRotation", &Body::freezeRotation);
  t.field("character", &Body::character);
  t.custom("isKinematic", "flag", [](Body& b, const nlohmann::json& j, FieldContext& ctx) {
    bool k = false;
    FieldTraits<bool>::read(j, k, ctx);
    b.setKinematic(k);
  });
}

Body::~Body() {
  // world_ is null until the first activation and survives deactivation, because the world keeps
  // the entry of an inactive body and that entry points back here.
  if (world_) world_->bodyDestroyed(*this);
}

void Body::checkColliders() const {
  // Disabled colliders are skipped; each is checked by its own activation when it comes on.
  for (auto* c : object().getComponents<Collider>())
    if (c->isActiveAndEnabled()) c->validate();
}

void Body::setKinematic(bool k) {
  if (k == kinematic_) return;
  kinematic_ = k;
  // The new mode is stored before the check because Collider::validate() asks isKinematic() when
  // it refuses a mesh. If it throws, the body is kinematic again with its velocities untouched.
  if (!k && isActiveAndEnabled()) {
    try {
      checkColliders();
    } catch (...) {
      kinematic_ = true;
      throw;
    }
  }
  // Either way the body starts its new mode at rest.
  velocity_ = angularVelocity_ = pendingVelocity_ = Vec3(0.f);
  velocitySet_ = angularSet_ = true;
}

void Body::setVelocity(const Vec3& v) {
  velocity_ = v;
  // Forces added earlier are dropped, so velocity() returns exactly v and later forces add to
  // that.
  pendingVelocity_ = Vec3(0.f);
  velocitySet_ = true;
}

void Body::setAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  angularSet_ = true;
}

// A mass of 0 or less set from code gives 0, so Force and Impulse then add nothing instead of
// dividing by zero.
float Body::inverseMass() const { return mass > 0.f ? 1.f / mass : 0.f; }

void Body::addForce(const Vec3& amount, ForceMode mode) {
  if (kinematic_) return;
  const float step = object().scene().fixedDeltaTime;
  switch (mode) {
    case ForceMode::Force:
      // With amount 10, mass 2 and a step of 0.02 this adds 10 * 0.02 / 2 = 0.1.
      pendingVelocity_ += amount * (step * inverseMass());
      break;
    case ForceMode::Acceleration:
      pendingVelocity_ += amount * step;
      break;
    case ForceMode::Impulse:
      pendingVelocity_ += amount * inverseMass();
      break;
    case ForceMode::VelocityChange:
      pendingVelocity_ += amount;
      break;
  }
  wake_ = true;
}

void Body::addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier, ForceMode mode) {
  const Vec3 at = object().position();
  const float dist = distance(at, centre);
  if (radius > 0.f && dist > radius) return;
  // At distance 2 with radius 5 the falloff is 1 - 2/5 = 0.6, so a force of 100 pushes with 60.
  const float falloff = radius > 0.f ? 1.f - dist / radius : 1.f;
  Vec3 dir = normalized(at - (centre - Vec3(0.f, upwardsModifier, 0.f)));
  if (dir == Vec3(0.f)) dir = vec3::up;  // a body right at the centre goes straight up
  addForce(dir * (force * falloff), mode);
}

void Body::movePosition(const Vec3& p) {
  movePosition_ = p;
  hasMove_ = true;
}

void Body::moveRotation(const Quat& q) {
  moveRotation_ = glm::normalize(q);
  hasTurn_ = true;
}

void Body::onActivation() {
  checkColliders();
  world_ = &scene().system<PhysicsWorld>();
  world_->bodyActivated(*this);
}

void Body::onDeactivation() {
  if (world_) world_->bodyDeactivated(*this);
}

}  // namespace ch
