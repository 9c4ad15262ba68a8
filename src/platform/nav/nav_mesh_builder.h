#pragma once
// The bake, kept apart from the run-time queries: world triangles in, the tile grid and each
// tile's walkable layers out (Recast voxelisation, erosion by the agent radius, height-field
// layers), ready for the tile cache.  Obstacles are not baked here: the tile cache cuts them
// out of the layers whenever a tile is (re)built, so raising a building rebuilds only the
// tiles it touches.
#include <vector>

struct dtTileCacheCompressor;

namespace ch {

class NavSettings;

class NavMeshBuilder {
 public:
  struct Input {
    std::vector<float> triangles;  // world xyz, three vertices per triangle
  };
  // The square tiles that cover the walkable geometry.
  struct Grid {
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    int width = 0, height = 0;  // cells
    int tileSize = 0;           // cells per tile side
    int tilesX = 0, tilesZ = 0;
    float cellSize = 0.f;
    float tileWorld() const { return static_cast<float>(tileSize) * cellSize; }  // world units per tile side
  };
  // Throws std::invalid_argument when the area is too large for the settings; an empty grid
  // (no tiles) when there is no geometry.
  static Grid grid(const Input& input, const NavSettings& settings);

  // One walkable layer of a tile, in the tile cache's format; allocated with Detour's
  // allocator (the tile cache takes it over).
  struct Layer {
    unsigned char* data = nullptr;
    int size = 0;
  };
  // The layers of tile (tx, tz); empty when nothing walkable lies there.  Throws
  // std::runtime_error naming the stage when Recast fails.
  static std::vector<Layer> buildTileLayers(const Input& input, const Grid& grid, const NavSettings& settings, int tx, int tz,
                                            dtTileCacheCompressor& compressor);

  // Layers above each other in one tile (bridges, upper floors) kept at most.
  static constexpr int kMaxLayers = 4;
  // Side of the squares no polygon grows past, in cells; tile sizes are multiples of it.
  static constexpr int kSquareCells = 8;
};

}  // namespace ch
