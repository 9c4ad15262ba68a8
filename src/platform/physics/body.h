#pragma once
// A physics body: moves its scene object under gravity, forces and contacts (dynamic), or
// follows its object's placement and pushes others (kinematic).  Its shape is made of the
// solid colliders on the same object.  All changes reach the simulation at the next physics
// step; values read between steps are those of the last step plus changes made since.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ch {

class PhysicsWorld;
struct BodyEntry;

// How addForce and addExplosionForce apply their amount.
enum class ForceMode {
  Force,           // a force acting over one physics step: velocity += f * step / mass
  Acceleration,    // velocity += f * step
  Impulse,         // velocity += f / mass
  VelocityChange,  // velocity += f
};

class Body : public Component {
  CH_COMPONENT(Body)
 public:
  ~Body() override;

  float mass = 1.f;
  float drag = 0.f;           // linear: velocity *= 1 / (1 + drag * step) each step
  float angularDrag = 0.05f;  // the same for turning
  bool useGravity = true;
  bool freezeRotation = false;  // collisions never turn it
  // Its object is placed by its own component each physics step (the hero): after each
  // step it is pushed out of the solid colliders that have no dynamic body of their own.
  // Without gravity it walks on the ground: contacts move it sideways only, never up or down,
  // and leave it no speed of its own.
  bool character = false;

  bool isKinematic() const { return kinematic_; }
  // Kinematic bodies ignore gravity and forces and follow their object's placement.
  // Throws std::invalid_argument when a collider on the object cannot move dynamically.
  void setKinematic(bool k);

  Vec3 velocity() const { return velocity_ + pendingVelocity_; }
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const { return angularVelocity_; }  // radians per second, world axes
  void setAngularVelocity(const Vec3& w);

  // Ignored by kinematic bodies.
  void addForce(const Vec3& amount, ForceMode mode = ForceMode::Force);
  // A push away from `centre`, falling off linearly to nothing at `radius` (radius 0: no
  // falloff), measured from the centre to the body.  The direction is taken from a centre
  // lowered by `upwardsModifier`, so a positive modifier throws things upwards.
  void addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0.f,
                         ForceMode mode = ForceMode::Force);
  // Moves the body at the next step (kinematic: a move that pushes others on the way).
  void movePosition(const Vec3& p);
  void moveRotation(const Quat& q);

  // True while the simulation has put it to rest.
  bool isSleeping() const { return sleeping_; }
  // Wakes it for the next step.
  void wakeUp() { wake_ = true; }

  void onActivation() override;
  void onDeactivation() override;

 private:
  friend class PhysicsWorld;
  float inverseMass() const;
  void checkColliders() const;  // throws when a collider cannot move with this body

  PhysicsWorld* world_ = nullptr;
  BodyEntry* entry_ = nullptr;  // owned by the world; kept while inactive
  bool kinematic_ = false;
  Vec3 velocity_{0.f};  // as of the last step, or as set since
  Vec3 angularVelocity_{0.f};
  Vec3 pendingVelocity_{0.f};  // forces added since the last step
  bool velocitySet_ = false;
  bool angularSet_ = false;
  bool hasMove_ = false, hasTurn_ = false;
  Vec3 movePosition_{0.f};
  Quat moveRotation_{1.f, 0.f, 0.f, 0.f};
  bool sleeping_ = false;
  bool wake_ = false;
};

}  // namespace ch
