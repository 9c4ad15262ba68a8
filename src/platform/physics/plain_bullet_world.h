#pragma once
// A plain Bullet world — its own btDiscreteDynamicsWorld with Bullet's default settings, no
// pair filter, no near-callback, no reports — holding the same shapes, bodies and volumes as
// a PhysicsWorld at the moment it is made (PhysicsWorld::plainCopy()).  It is the yardstick
// the physics benchmark holds our step against; the game never uses it.
#include <cstddef>
#include <memory>

namespace ch {

class PhysicsWorld;

class PlainBulletWorld {
 public:
  ~PlainBulletWorld();
  PlainBulletWorld(const PlainBulletWorld&) = delete;
  PlainBulletWorld& operator=(const PlainBulletWorld&) = delete;

  // One step of `dt` seconds, stepped as PhysicsWorld steps (one step, no sub-steps).
  void step(float dt);
  // Objects in the world, and pairs in Bullet's pair cache.
  size_t objectCount() const;
  size_t pairCount() const;

 private:
  friend class PhysicsWorld;
  PlainBulletWorld();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ch
