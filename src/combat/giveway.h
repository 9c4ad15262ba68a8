#pragma once
// How the hero's followers (soldiers, the mage, his siege machines) keep out of his way.
// Each follower keeps one: it watches the hero's motion frame by frame and says where to step
// when he walks at it (beside his path, on its own side of it), and where to head while it
// follows (a place at a distance from him, never his feet).  Their colliders give way too
// (Collider::yielding), so a follower that cannot step aside in time never stops him.
#include <optional>

#include "platform/core/math.h"

class GiveWay {
 public:
  // `rightHanded`: the side it steps to when it stands right on his line.
  explicit GiveWay(bool rightHanded = true) : rightHanded_(rightHanded) {}

  static constexpr float heroRadius = 0.45f;
  static constexpr float margin = 0.4f;     // clear of his shoulder by this much
  static constexpr float lookAhead = 2.5f;  // units ahead of him, and half a second of his walk
  static constexpr float leadTime = 0.5f;
  static constexpr float movingSpeed = 0.5f;   // slower than this he is standing
  static constexpr float jump = 2.f;           // a move this long in one frame is a carry, not a walk
  static constexpr float nearLine = 0.3f;      // this near his line it takes its own side
  static constexpr float stillAfter = 0.1f;    // seconds without a move: he stands
  static constexpr float arrivalSlack = 0.5f;  // a follower heads this much inside its distance

  // This frame's hero position (once a frame; `dt` the frame's time).
  void watch(const ch::Vec3& hero, float dt);
  // Where to step when `self` (of `radius`) stands in his way ahead of him while he walks;
  // nothing when it is not in his way.
  std::optional<ch::Vec3> aside(const ch::Vec3& self, float radius) const;
  // Where a follower heads: `near` from the hero on the follower's own side of him.
  static ch::Vec3 followPoint(const ch::Vec3& hero, const ch::Vec3& self, float near);
  // One frame of following: aside when in his way, else after him until within `near` of
  // him (heading for a place a little nearer, so it comes to rest inside); nothing: stand.
  std::optional<ch::Vec3> follow(const ch::Vec3& self, float radius, float near) const;
  ch::Vec3 heroVelocity() const { return velocity_; }
  void setRightHanded(bool on) { rightHanded_ = on; }

 private:
  ch::Vec3 hero_{0.f};
  ch::Vec3 velocity_{0.f};
  float sinceMove_ = 0.f;
  bool rightHanded_ = true;
  bool seen_ = false;
};
