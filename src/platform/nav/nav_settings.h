#pragma once
// Bake parameters of the scene's navigation mesh.  The first active NavSettings in the scene
// is used; a scene without one bakes with these defaults (sized for a ~100 x 100 unit kingdom).
#include <string>

#include "platform/core/component.h"

namespace ch {

class NavSettings : public Component {
  CH_COMPONENT(NavSettings)
 public:
  float cellSize = 0.3f;       // horizontal voxel size of the bake
  float cellHeight = 0.2f;     // vertical voxel size of the bake
  float agentRadius = 0.5f;    // walls and obstacles are kept this far from the walkable area
  float agentHeight = 2.f;     // clearance needed under overhangs
  float maxClimb = 0.4f;       // highest step an agent walks up
  float maxSlope = 45.f;       // steepest walkable ground, degrees
  float placementRange = 4.f;  // agents and destinations this near the mesh are moved onto it
  bool rebakeOnChange = true;  // surfaces (de)activated after a bake re-bake next frame; obstacles
                               // that appear, move or go update the tiles they touch
  int tileSize = 48;           // cells per side of a mesh tile; an obstacle change rebuilds only its tiles
  int tilesPerFrame = 4;       // tiles rebuilt per frame at most, so raising a building never stalls a frame
  int replansPerFrame = 12;    // walkers whose way a rebuilt tile cut given a new path per frame at most
};

}  // namespace ch
