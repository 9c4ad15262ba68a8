#include "platform/nav/nav_mesh_builder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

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
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~Work() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

[[noreturn]] void fail(const char* stage) { throw std::runtime_error(std::string("navigation bake: ") + stage + " failed"); }

// Polygons carry one flag: walkable.  Queries include it and exclude nothing.
constexpr unsigned short kWalkFlag = 1;
// Detour keeps vertex indices and grid coordinates in 16 bits.
constexpr int kMaxGridCells = 32000;

}  // namespace

NavMeshBuilder::Output NavMeshBuilder::build(const Input& input, const NavSettings& s) {
  Output out;
  const int nverts = static_cast<int>(input.triangles.size() / 3);
  const int ntris = nverts / 3;
  if (ntris == 0) return out;

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.f;
  cfg.detailSampleMaxError = cfg.ch;

  const float* verts = input.triangles.data();
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  // Room above the highest ground for the agent's clearance.
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells)
    throw std::invalid_argument("navigation bake: the walkable area is " + std::to_string(cfg.width) + " x " +
                                std::to_string(cfg.height) + " cells; raise NavSettings.cellSize");
  out.gridWidth = cfg.width;
  out.gridHeight = cfg.height;

  rcContext ctx(false);
  Work w;
  std::vector<int> tris(static_cast<size_t>(nverts));
  for (int i = 0; i < nverts; ++i) tris[static_cast<size_t>(i)] = i;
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

  // Obstacles are cut out before the erosion, so the agent radius widens their holes too.
  for (const auto& o : input.obstacles) {
    const float hmin = o.minY - s.maxClimb, hmax = o.maxY;
    if (o.cylinder) {
      const float pos[3] = {o.corners[0].x, hmin, o.corners[0].y};
      rcMarkCylinderArea(&ctx, pos, o.radius, hmax - hmin, RC_NULL_AREA, *w.chf);
    } else if (o.corners.size() >= 3) {
      std::vector<float> poly;
      for (const auto& c : o.corners) poly.insert(poly.end(), {c.x, 0.f, c.y});
      rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(o.corners.size()), hmin, hmax, RC_NULL_AREA, *w.chf);
    }
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.chf)) fail("erosion");
  if (!rcBuildDistanceField(&ctx, *w.chf)) fail("distance field");
  if (!rcBuildRegions(&ctx, *w.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) fail("regions");

  w.cset = rcAllocContourSet();
  if (!w.cset || !rcBuildContours(&ctx, *w.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.cset))
    fail("contours");
  w.pmesh = rcAllocPolyMesh();
  if (!w.pmesh || !rcBuildPolyMesh(&ctx, *w.cset, cfg.maxVertsPerPoly, *w.pmesh)) fail("polygon mesh");
  w.dmesh = rcAllocPolyMeshDetail();
  if (!w.dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *w.pmesh, *w.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *w.dmesh))
    fail("detail mesh");

  out.polygons = w.pmesh->npolys;
  out.vertices = w.pmesh->nverts;
  if (w.pmesh->npolys == 0) return out;
  for (int i = 0; i < w.pmesh->npolys; ++i) w.pmesh->flags[i] = w.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams p{};
  p.verts = w.pmesh->verts;
  p.vertCount = w.pmesh->nverts;
  p.polys = w.pmesh->polys;
  p.polyAreas = w.pmesh->areas;
  p.polyFlags = w.pmesh->flags;
  p.polyCount = w.pmesh->npolys;
  p.nvp = w.pmesh->nvp;
  p.detailMeshes = w.dmesh->meshes;
  p.detailVerts = w.dmesh->verts;
  p.detailVertsCount = w.dmesh->nverts;
  p.detailTris = w.dmesh->tris;
  p.detailTriCount = w.dmesh->ntris;
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.maxClimb;
  // Voxel tops lie up to one cell height above the ground that made them (exactly one for
  // ground on the grid, such as the lowest ground).  Lower the whole mesh by a cell height so
  // agents stand on flat ground instead of hovering over it.
  for (int i = 0; i < w.dmesh->nverts; ++i) w.dmesh->verts[i * 3 + 1] -= cfg.ch;
  rcVcopy(p.bmin, w.pmesh->bmin);
  rcVcopy(p.bmax, w.pmesh->bmax);
  p.bmin[1] -= cfg.ch;
  p.bmax[1] -= cfg.ch;
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  if (!dtCreateNavMeshData(&p, &out.data, &out.size)) fail("navigation mesh data");
  return out;
}

}  // namespace ch
