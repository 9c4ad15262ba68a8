#include "platform/nav/nav_mesh_builder.h"

#include <DetourCommon.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/nav/nav_settings.h"

namespace ch {

namespace {

// Owns Recast's intermediate results so every exit path frees them.
struct Work {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcHeightfieldLayerSet* lset = nullptr;
  ~Work() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightfieldLayerSet(lset);
  }
};

[[noreturn]] void fail(const char* stage) { throw std::runtime_error(std::string("navigation bake: ") + stage + " failed"); }

// Detour keeps grid coordinates in 16 bits.
constexpr int kMaxGridCells = 32000;

}  // namespace

NavMeshBuilder::Grid NavMeshBuilder::grid(const Input& input, const NavSettings& s) {
  Grid g;
  const int nverts = static_cast<int>(input.triangles.size() / 3);
  if (nverts < 3) return g;
  rcCalcBounds(input.triangles.data(), nverts, g.bmin, g.bmax);
  // Room above the highest ground for the agent's clearance.
  g.bmax[1] += s.agentHeight;
  rcCalcGridSize(g.bmin, g.bmax, s.cellSize, &g.width, &g.height);
  if (g.width > kMaxGridCells || g.height > kMaxGridCells)
    throw std::invalid_argument("navigation bake: the walkable area is " + std::to_string(g.width) + " x " +
                                std::to_string(g.height) + " cells; raise NavSettings.cellSize");
  g.cellSize = s.cellSize;
  g.tileSize = s.tileSize;
  g.tilesX = (g.width + g.tileSize - 1) / g.tileSize;
  g.tilesZ = (g.height + g.tileSize - 1) / g.tileSize;
  return g;
}

std::vector<NavMeshBuilder::Layer> NavMeshBuilder::buildTileLayers(const Input& input, const Grid& g, const NavSettings& s,
                                                                   int tx, int tz, dtTileCacheCompressor& compressor) {
  std::vector<Layer> out;
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.tileSize = g.tileSize;
  // The border lets erosion and region building see past the tile's edge, so neighbouring
  // tiles meet without seams.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  const float tw = g.tileWorld();
  rcVcopy(cfg.bmin, g.bmin);
  rcVcopy(cfg.bmax, g.bmax);
  cfg.bmin[0] = g.bmin[0] + static_cast<float>(tx) * tw - static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[2] = g.bmin[2] + static_cast<float>(tz) * tw - static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[0] = g.bmin[0] + static_cast<float>(tx + 1) * tw + static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[2] = g.bmin[2] + static_cast<float>(tz + 1) * tw + static_cast<float>(cfg.borderSize) * cfg.cs;

  // The triangles whose footprint overlaps the tile with its border.
  const float* verts = input.triangles.data();
  const int nverts = static_cast<int>(input.triangles.size() / 3);
  std::vector<int> tris;
  for (int t = 0; t + 2 < nverts; t += 3) {
    float minx = verts[t * 3], maxx = minx, minz = verts[t * 3 + 2], maxz = minz;
    for (int k = 1; k < 3; ++k) {
      minx = std::min(minx, verts[(t + k) * 3]);
      maxx = std::max(maxx, verts[(t + k) * 3]);
      minz = std::min(minz, verts[(t + k) * 3 + 2]);
      maxz = std::max(maxz, verts[(t + k) * 3 + 2]);
    }
    if (maxx < cfg.bmin[0] || minx > cfg.bmax[0] || maxz < cfg.bmin[2] || minz > cfg.bmax[2]) continue;
    tris.insert(tris.end(), {t, t + 1, t + 2});
  }
  if (tris.empty()) return out;
  const int ntris = static_cast<int>(tris.size() / 3);

  rcContext ctx(false);
  Work w;
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
  w.solid = rcAllocHeightfield();
  if (!w.solid || !rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    fail("height field");
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *w.solid, cfg.walkableClimb))
    fail("rasterisation");
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);

  w.chf = rcAllocCompactHeightfield();
  if (!w.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.chf))
    fail("compact height field");
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.chf)) fail("erosion");
  w.lset = rcAllocHeightfieldLayerSet();
  if (!w.lset || !rcBuildHeightfieldLayers(&ctx, *w.chf, cfg.borderSize, cfg.walkableHeight, *w.lset))
    fail("height-field layers");

  struct Free {
    std::vector<Layer>& layers;
    bool done = false;
    ~Free() {
      if (!done)
        for (auto& l : layers) dtFree(l.data);
    }
  } guard{out};
  for (int i = 0; i < std::min(w.lset->nlayers, kMaxLayers); ++i) {
    rcHeightfieldLayer& layer = w.lset->layers[i];
    // Walkable cells take one of two area ids in a checkerboard of squares fixed to the whole
    // grid, so no polygon grows past a square.  Where tiles meet, both sides then have
    // vertices on the same square corners: a long polygon edge on one side facing many small
    // polygons on the other would need more links than Detour keeps for it, and the missing
    // links would leave walls on the border that agents stick to.
    for (int z = 0; z < layer.height; ++z)
      for (int x = 0; x < layer.width; ++x) {
        unsigned char& a = layer.areas[x + z * layer.width];
        if (a == RC_NULL_AREA) continue;
        const int gx = tx * g.tileSize + x, gz = tz * g.tileSize + z;
        a = ((gx / kSquareCells + gz / kSquareCells) % 2) ? RC_WALKABLE_AREA - 1 : RC_WALKABLE_AREA;
      }
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    header.ty = tz;
    header.tlayer = i;
    dtVcopy(header.bmin, layer.bmin);
    dtVcopy(header.bmax, layer.bmax);
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    Layer l;
    if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &l.data, &l.size)))
      fail("tile layer");
    out.push_back(l);
  }
  guard.done = true;
  return out;
}

}  // namespace ch
