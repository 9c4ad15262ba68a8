#pragma once
// The latest ray casts and particle hits of a scene, kept only while the developer windows
// draw them (enabled false: the casting code checks one flag and keeps nothing).
#include <cstddef>
#include <deque>

#include "platform/core/math.h"

namespace ch {

class DebugMarks {
 public:
  struct Cast {
    Vec3 from, to;
    bool hit = false;
    double time = 0;  // unscaled scene seconds
  };
  struct Hit {
    Vec3 point, normal;
    double time = 0;
  };
  static constexpr size_t kKept = 512;

  bool enabled = false;
  void cast(const Vec3& from, const Vec3& to, bool hit, double time) {
    if (!enabled) return;
    casts_.push_back({from, to, hit, time});
    if (casts_.size() > kKept) casts_.pop_front();
  }
  void particleHit(const Vec3& point, const Vec3& normal, double time) {
    if (!enabled) return;
    hits_.push_back({point, normal, time});
    if (hits_.size() > kKept) hits_.pop_front();
  }
  const std::deque<Cast>& casts() const { return casts_; }
  const std::deque<Hit>& hits() const { return hits_; }
  void clear() {
    casts_.clear();
    hits_.clear();
  }

 private:
  std::deque<Cast> casts_;
  std::deque<Hit> hits_;
};

}  // namespace ch
