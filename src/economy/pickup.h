#pragma once
// What the three pickups (wood, stone, coin) share: a pooled token that bursts out of its
// source when activated, lies on the ground for a moment, then flies to its target and adds
// one unit to a stockpile on arrival, returning itself to the pool.
//
//   pooled (inactive child of the source) -> activation -> "explosion" after 0.01 s (burst)
//   -> "absorb" after 2 s (flight: kinematic, collider off) -> arrival (one unit, pooled again)
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "progress/levelloader.h"

namespace ch {
class Body;
class Collider;
class SceneObject;
}  // namespace ch
class Player;
class resources;

class pickup : public ch::Component {
 public:
  static constexpr float burstDelay = 0.01f;
  static constexpr float explosionRadius = 5.f;
  static constexpr float groundTime = 2.f;
  static constexpr float flightSpeed = 10.f;

  LevelLoader levelLoader;
  ch::Body* rb = nullptr;
  ch::ObjectHandle player;  // the flight target, set by the source before release
  ch::Vec3 fpos{0.f};
  ch::Vec3 fscale{1.f};
  ch::ObjectHandle parent;
  bool gopl = false;
  ch::Collider* Collider = nullptr;
  ch::Handle<::resources> resources;
  ch::Handle<Player> playersc;

  void explosion();
  void absorb();

  void start() override;
  void onActivation() override;
  void frameStep() override;

  // Releases the next three pickups of a source's pool towards `target`, starting at
  // `index`, and advances `index` by three, back to 0 at the pool's end.  Activating a
  // pickup that is still out only changes its target.
  static void releaseThree(const std::vector<ch::SceneObject*>& pool, int& index, ch::SceneObject* target);

 protected:
  virtual float explosionForce() const = 0;
  virtual float upwardsModifier() const = 0;
  // Load, add one, save, and refresh the counter.
  virtual void addUnit() = 0;
  // Local rotation kept at the first start and restored on return (wood only).
  virtual void rememberRotation() {}
  virtual void restoreRotation() {}

 private:
  void arrive();
};
