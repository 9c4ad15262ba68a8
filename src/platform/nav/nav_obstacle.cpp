/*
 * Turns a box or cylinder into a flat x/z outline with a world height range, which Navigation cuts
 * out of the mesh. Activation only lists the obstacle; Navigation then compares a hash of its
 * placement and shape values, and asks for footprint() again when that changes. The agent radius
 * is added later, in makePieces.
 */
#include "platform/nav/nav_obstacle.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation.h"

namespace ch {

NavObstacle::Shape navObstacleShapeFromName(const std::string& name) {
  if (name == "box") return NavObstacle::Shape::Box;
  if (name == "cylinder") return NavObstacle::Shape::Cylinder;
  throw std::invalid_argument("unknown obstacle shape '" + name + "' (expected box or cylinder)");
}

CH_REGISTER_COMPONENT(NavObstacle) {
  t.custom("shape", "text", [](NavObstacle& o, const nlohmann::json& j, FieldContext&) {
    if (!j.is_string()) throw FieldError("expected a text, got " + describeJson(j));
    try {
      o.shape = navObstacleShapeFromName(j.get<std::string>());
    } catch (const std::invalid_argument& e) {
      throw FieldError(e.what());
    }
  });
  t.field("center", &NavObstacle::center, worldPlace());
  t.field("size", &NavObstacle::size, atLeast(0), worldSize());
  t.field("radius", &NavObstacle::radius, atLeast(0), worldSize());
  t.field("height", &NavObstacle::height, atLeast(0), worldSize());
}

NavObstacle::Footprint NavObstacle::footprint() const {
  Footprint f;
  const Mat4 m = object().worldMatrix();
  auto world = [&](const Vec3& local) { return Vec3(m * Vec4(local, 1.f)); };
  if (shape == Shape::Cylinder) {
    // Upright: the object's scale widens it; a tilted cylinder is treated as upright.
    const Vec3 s = object().lossyScale();
    const Vec3 c = world(center);
    // The absolute scale keeps minY below maxY on a mirrored object: height 2 at y scale -1.5
    // gives hh = 1.5.
    const float hh = 0.5f * height * std::fabs(s.y);
    f.cylinder = true;
    f.corners = {Vec2(c.x, c.z)};
    // The larger horizontal scale makes the circle cover the stretched shape: radius 0.5 at scales
    // 2 and 3 becomes 1.5.
    f.radius = radius * std::max(std::fabs(s.x), std::fabs(s.z));
    f.minY = c.y - hh;
    f.maxY = c.y + hh;
    return f;
  }
  const Vec3 h = size * 0.5f;
  std::vector<Vec2> pts;
  f.minY = INFINITY;
  f.maxY = -INFINITY;
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks a side: i = 5 gives +x, -y, +z.
    Vec3 w = world(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    pts.emplace_back(w.x, w.z);
    f.minY = std::min(f.minY, w.y);
    f.maxY = std::max(f.maxY, w.y);
  }
  f.corners = convexHull(std::move(pts));
  return f;
}

NavObstacle::~NavObstacle() {
  // removeObstacle clears nav_, so an obstacle that was already deactivated skips this.
  if (nav_) nav_->removeObstacle(*this);
}

void NavObstacle::onActivation() { scene().system<Navigation>().addObstacle(*this); }
void NavObstacle::onDeactivation() {
  if (nav_) nav_->removeObstacle(*this);
}

}  // namespace ch
