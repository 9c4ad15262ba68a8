#pragma once
#include <string>
// The payment flight of one resource at an unlock pad: a fixed set of tokens released one by
// one from the hero, each flying to a waypoint, then into the pad (the flight's parent), then
// jumping back to the hero and flying again, until the pad deactivates the flight.  Purely
// visual: the pad draws the count.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ch {
class SceneObject;
}

class unlockmove : public ch::Component {
  CH_COMPONENT(unlockmove)
 public:
  static constexpr float arrivalDistance = 0.01f;
  static constexpr float heroHeight = 1.f;  // tokens leave from above the hero's feet

  std::vector<ch::SceneObject*> objects;
  ch::SceneObject* targetPosition = nullptr;
  float moveSpeed = 5.f;
  float delayBetweenCoins = 0.5f;
  std::vector<ch::Vec3> originalPositions;
  ch::SceneObject* pl = nullptr;
  // Played as each token drops into the pad ("coin" for the coin flight).
  std::string sound;

  // The release: each token in turn leaves the hero, delayBetweenCoins apart.
  ch::Sequence MoveCoinsSequentially(ch::Vec3 target);
  // First leg: towards the waypoint; then the second leg starts.
  ch::Sequence MoveCoin(ch::SceneObject* coin, ch::Vec3 target);
  // Second leg: into the pad; then back to the hero and the first leg again.
  ch::Sequence MoveCoin1(ch::SceneObject* coin, ch::Vec3 target);

  void onActivation() override;
  void start() override;
  void onDeactivation() override;

 private:
  void recordPositions();
  ch::Vec3 source() const;
  ch::Vec3 waypoint() const;
  ch::Vec3 padPosition() const;
  bool recorded_ = false;
};
