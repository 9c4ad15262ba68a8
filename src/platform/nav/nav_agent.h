#pragma once
// A navigation agent: walks its scene object over the navigation mesh to a destination,
// avoiding other agents, and turns it along its motion.  Moved by the Navigation system each
// frame after the components' frame steps.  Leaves the crowd while its object is inactive and
// comes back at the object's position, keeping its destination and stopped flag.
#include <limits>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/status.h"

namespace ch {

class Navigation;

class NavAgent : public Component {
  CH_COMPONENT(NavAgent)
 public:
  ~NavAgent() override;

  // ---- editor values (changes take effect on the next frame) ----
  float speed = 3.5f;            // top speed, units per second
  float acceleration = 8.f;      // units per second squared
  float angularSpeed = 120.f;    // degrees per second the object turns towards its motion
  float stoppingDistance = 0.f;  // arrival within this distance of the destination (along the path)
  float radius = 0.5f;           // for avoidance between agents
  float height = 2.f;
  float baseOffset = 0.f;      // the object stands this high above the mesh point
  bool updateRotation = true;  // turn the object along its motion

  // Sends the agent to the mesh point nearest `target` (within the settings' placementRange):
  // found, with that point; none, keeping the previous destination, when there is no such
  // point.  A non-finite target throws.
  Query<Vec3> setDestination(const Vec3& target);
  // The mesh point the agent is heading for (its own position when it never had one).
  Vec3 destination() const;
  bool hasDestination() const { return hasDestination_; }
  // Forgets the destination; the agent stands.
  void resetPath();

  // A stopped agent stands where it is and keeps its destination; resuming walks on to it.
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped);

  // Distance left along the path to its end (straight distance while the path is pending;
  // 0 without a destination).
  float remainingDistance() const;
  bool hasPath() const;                      // following a computed path that it has not finished (false while stopped)
  bool pathPending() const;                  // a path is being computed
  bool pathPartial() const;                  // the destination is unreachable; the path ends as near as it gets
  bool arrived() const { return arrived_; }  // reached the end of its path (within stoppingDistance)
  Vec3 velocity() const { return velocity_; }
  // In the crowd, standing on the mesh.
  bool isOnNavMesh() const;

  // Puts the agent at the mesh point nearest `position` at once: found, with that point;
  // none (the agent stays) when there is no such point.  A destination is kept and walked
  // to from there.  A non-finite position throws.
  Query<Vec3> warp(const Vec3& position);

  void onActivation() override;
  void onDeactivation() override;

 private:
  friend class Navigation;
  Navigation* nav_ = nullptr;
  int crowdIndex_ = -1;  // slot in the crowd, -1 while out of it
  bool hasDestination_ = false;
  Vec3 requested_{0.f};    // the point the caller asked for
  Vec3 destination_{0.f};  // its mesh point
  Vec3 planned_{0.f};      // the mesh point its path was last planned to
  bool stopped_ = false;
  bool arrived_ = false;
  bool awaitingPath_ = false;  // its way was cut; it walks on what is left until its turn to plan
  Vec3 velocity_{0.f};
  Vec3 written_{0.f};  // the position last given to the object, to notice outside moves
  Vec3 pinned_{0.f};   // where a stopped agent stands
  float remainingAtArrival_ = 0.f;
  float lastRemaining_ = std::numeric_limits<float>::infinity();  // last frame's, to notice an agent held short
};

}  // namespace ch
