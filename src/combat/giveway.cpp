#include "combat/giveway.h"

#include <algorithm>
#include <cmath>

using ch::Vec3;

namespace {
Vec3 flat(const Vec3& v) { return Vec3(v.x, 0.f, v.z); }
}  // namespace

void GiveWay::watch(const Vec3& hero, float dt) {
  if (!(dt > 0.f)) return;  // a paused frame: he has not moved
  // He moves in physics steps, which not every frame has: his speed is taken over the time
  // since he last moved, and he counts as standing only once a while has passed without a move.
  sinceMove_ += dt;
  const Vec3 step = flat(hero - hero_);
  const float moved = glm::length(step);
  if (!seen_ || moved >= jump) {
    velocity_ = Vec3(0.f);
    sinceMove_ = 0.f;
  } else if (moved > 1e-5f) {
    velocity_ = step / sinceMove_;
    sinceMove_ = 0.f;
  } else if (sinceMove_ > stillAfter) {
    velocity_ = Vec3(0.f);
  }
  hero_ = hero;
  seen_ = true;
}

std::optional<Vec3> GiveWay::aside(const Vec3& self, float radius) const {
  const float speed = glm::length(velocity_);
  if (!seen_ || speed < movingSpeed) return std::nullopt;
  const Vec3 heading = velocity_ / speed;
  const Vec3 rel = flat(self - hero_);
  const float along = glm::dot(rel, heading);
  if (along < -radius || along > lookAhead + speed * leadTime) return std::nullopt;
  const Vec3 lateral = rel - heading * along;
  const float off = glm::length(lateral);
  const float clear = heroRadius + radius + margin;
  if (off >= clear) return std::nullopt;
  // Nearly straight ahead of him: each follower has a side of its own, so that a crowd parts
  // both ways instead of jamming on one.
  const Vec3 right(heading.z, 0.f, -heading.x);
  const Vec3 side = off > nearLine ? lateral / off : (rightHanded_ ? right : -right);
  const Vec3 spot = hero_ + heading * std::max(along, 0.f) + side * (clear + margin);
  return Vec3(spot.x, self.y, spot.z);
}

Vec3 GiveWay::followPoint(const Vec3& hero, const Vec3& self, float near) {
  const Vec3 away = flat(self - hero);
  const float d = glm::length(away);
  if (d < 1e-3f) return hero;
  return hero + away * (near / d);
}

std::optional<Vec3> GiveWay::follow(const Vec3& self, float radius, float near) const {
  if (auto spot = aside(self, radius)) return spot;
  if (ch::distance(flat(self), flat(hero_)) < near) return std::nullopt;
  const Vec3 p = followPoint(hero_, self, near - arrivalSlack);
  return Vec3(p.x, self.y, p.z);
}
