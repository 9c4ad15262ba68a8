#pragma once
// The bake, kept apart from the run-time queries: world triangles and obstacle footprints in,
// one Detour tile's data out (Recast voxelisation, regions, contours, polygons, detail).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/nav/nav_obstacle.h"

namespace ch {

class NavSettings;

class NavMeshBuilder {
 public:
  struct Input {
    std::vector<float> triangles;  // world xyz, three vertices per triangle
    std::vector<NavObstacle::Footprint> obstacles;
  };
  struct Output {
    // Detour tile data, allocated with Detour's allocator (the navigation mesh takes it over);
    // null when nothing walkable came out.
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0, vertices = 0, gridWidth = 0, gridHeight = 0;
  };
  // Throws std::runtime_error naming the stage when Recast fails.
  static Output build(const Input& input, const NavSettings& settings);
};

}  // namespace ch
