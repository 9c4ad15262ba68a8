#pragma once
// An obstacle whose footprint (a box or an upright cylinder, widened by the agent radius) is
// cut out of the navigation mesh while its object is active, where it stands: showing, moving
// or hiding it rebuilds only the mesh tiles it touches.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ch {

class Navigation;

class NavObstacle : public Component {
  CH_COMPONENT(NavObstacle)
 public:
  ~NavObstacle() override;

  enum class Shape { Box, Cylinder };
  Shape shape = Shape::Box;
  Vec3 center{0.f};     // local offset of the shape's centre
  Vec3 size{1.f};       // box extents
  float radius = 0.5f;  // cylinder radius
  float height = 2.f;   // cylinder height

  // The footprint as a convex polygon in world x/z (counter-clockwise) and its world height range.
  struct Footprint {
    std::vector<Vec2> corners;  // box: hull of the corners; cylinder: one point, the centre
    float radius = 0.f;         // cylinder only
    float minY = 0.f, maxY = 0.f;
    bool cylinder = false;
  };
  Footprint footprint() const;

  void onActivation() override;
  void onDeactivation() override;

 private:
  friend class Navigation;
  Navigation* nav_ = nullptr;  // the navigation that cuts it out, while active
};

// "box" or "cylinder"; throws std::invalid_argument listing the valid names.
NavObstacle::Shape navObstacleShapeFromName(const std::string& name);

}  // namespace ch
