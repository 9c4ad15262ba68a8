// Navigation: the tiled bake (through NavMeshBuilder and DetourTileCache), obstacles as
// tile-cache obstacles, mesh queries and the agents' crowd.
//
//   1. bake and settings
//   1b. obstacles: tracking, pieces, feeding the tile cache, rebuilding tiles
//   2. queries
//   3. agents: joining and leaving the crowd, requests
//   4. the frame step: outside moves, parameters, crowd update, arrival, placement
//
// Index
//   1. bake and settings
//   2. obstacles
//   3. queries
//   4. agents
//   5. the frame step
#include "platform/nav/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <memory>

#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_settings.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"

namespace ch {

namespace {

constexpr int kQueryNodes = 4096;
constexpr int kMaxPath = 1024;
constexpr int kInitialCrowd = 64;
// An agent without a stopping distance counts as arrived this near the end of its path; the
// crowd slows agents down over the last two radii, so the last centimetres would take long.
constexpr float kArriveDistance = 0.1f;
// A destination moved less than this from where its path was planned moves the path's end
// along the mesh rather than planning again.
constexpr float kFollowDrift = 1.f;
// Closing in slower than this within a radius of the end counts as arrived (units per second).
constexpr float kBlockedSpeed = 0.05f;
// The tile cache takes at most this many obstacle requests, and queues at most this many
// tiles, between two of its updates; each batch stays within both.
constexpr int kBatchRequests = 64;
constexpr int kBatchTiles = 64;
// Polygons carry one flag: walkable.  Queries include it and exclude nothing.
constexpr unsigned short kWalkFlag = 1;

const float* vp(const Vec3& v) { return &v.x; }
Vec3 v3(const float* f) { return Vec3(f[0], f[1], f[2]); }

bool pendingState(unsigned char s) {
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void copySettings(const NavSettings& from, NavSettings& to) {
  to.cellSize = from.cellSize;
  to.cellHeight = from.cellHeight;
  to.agentRadius = from.agentRadius;
  to.agentHeight = from.agentHeight;
  to.maxClimb = from.maxClimb;
  to.maxSlope = from.maxSlope;
  to.placementRange = from.placementRange;
  to.rebakeOnChange = from.rebakeOnChange;
  to.tileSize = from.tileSize;
  to.tilesPerFrame = from.tilesPerFrame;
  to.replansPerFrame = from.replansPerFrame;
}

int nextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
int ilog2(int v) {
  int r = 0;
  while ((1 << (r + 1)) <= v) ++r;
  return r;
}

// Layers are kept as they are: a kingdom's tiles take a few hundred kilobytes uncompressed,
// and rebuilding a tile is quicker without unpacking it first.
struct PlainLayers : dtTileCacheCompressor {
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed, const int maxCompressedSize,
                    int* compressedSize) override {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer, const int maxBufferSize,
                      int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Gives every built polygon the walkable flag, and lowers the tile by a cell height: voxel
// tops lie up to one cell height above the ground that made them (exactly one for ground on
// the grid), so agents would hover over flat ground.
struct TileFinish : dtTileCacheMeshProcess {
  float cellHeight = 0.f;
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) polyFlags[i] = polyAreas[i] != DT_TILECACHE_NULL_AREA ? kWalkFlag : 0;
    params->bmin[1] -= cellHeight;
    params->bmax[1] -= cellHeight;
  }
};

// One tile-cache obstacle: an upright cylinder or a box turned about y, already widened by
// the agent radius.  A large footprint is cut into several pieces, since the tile cache lets
// one obstacle touch only a few tiles.
// What a failed Detour call said, for messages: the detail bits of its status.
std::string statusDetail(dtStatus st) {
  std::string s;
  auto add = [&](dtStatus bit, const char* what) {
    if (st & bit) s += (s.empty() ? "" : ", ") + std::string(what);
  };
  add(DT_WRONG_MAGIC, "wrong data magic");
  add(DT_WRONG_VERSION, "wrong data version");
  add(DT_OUT_OF_MEMORY, "out of memory or room");
  add(DT_INVALID_PARAM, "invalid parameter");
  add(DT_BUFFER_TOO_SMALL, "buffer or queue full");
  add(DT_OUT_OF_NODES, "out of search nodes");
  add(DT_PARTIAL_RESULT, "partial result");
  add(DT_ALREADY_OCCUPIED, "tile already occupied");
  return s.empty() ? "no detail" : s;
}

struct Piece {
  bool cylinder = false;
  Vec3 center{0.f};
  Vec3 half{0.f};   // box half extents in its own axes
  float yaw = 0.f;  // radians, about y
  float radius = 0.f, height = 0.f;
  Vec3 bmin{0.f}, bmax{0.f};  // world bounds
  dtObstacleRef ref = 0;      // 0 until handed to the tile cache
  bool cancelled = false;     // retired before it was handed over
};
using PieceList = std::vector<std::shared_ptr<Piece>>;

// The footprint of a collider: the convex hull of its triangles seen from above.
NavObstacle::Footprint colliderFootprint(const std::vector<Vec3>& tris) {
  NavObstacle::Footprint f;
  if (tris.empty()) return f;
  std::vector<Vec2> pts;
  f.minY = tris[0].y;
  f.maxY = tris[0].y;
  for (auto& v : tris) {
    pts.push_back({v.x, v.z});
    f.minY = std::min(f.minY, v.y);
    f.maxY = std::max(f.maxY, v.y);
  }
  std::sort(pts.begin(), pts.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) {
    f.corners = pts;
    return f;
  }
  auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vec2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {  // Andrew's monotone chain, counter-clockwise
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k - 1);
  f.corners = hull;
  return f;
}

// Spheres and upright capsules (trunks, boulders) are cut out as circles, not as the boxes
// around them, so walkers pass close by.
bool isUprightRound(const Collider& c) {
  if (dynamic_cast<const SphereCollider*>(&c)) return true;
  if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) return cap->direction == 1;
  return false;
}

// A round footprint: the circle round its outline's bounds.
void roundOff(NavObstacle::Footprint& f) {
  Vec2 lo = f.corners[0], hi = lo;
  for (const auto& p : f.corners) lo = glm::min(lo, p), hi = glm::max(hi, p);
  const Vec2 c = 0.5f * (lo + hi);
  float r = 0.f;
  for (const auto& p : f.corners) r = std::max(r, glm::length(p - c));
  f.cylinder = true;
  f.radius = r;
  f.corners = {c};
}

// The smallest box turned about y around a convex polygon: one of its sides lies along an
// edge of the polygon.  Exact for boxes turned about y.
void enclosingBox(const std::vector<Vec2>& hull, Vec2& center, Vec2& half, float& yaw) {
  float best = INFINITY;
  const size_t n = hull.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 e = hull[(i + 1) % n] - hull[i];
    const float len = std::sqrt(e.x * e.x + e.y * e.y);
    if (len < 1e-6f) continue;
    const Vec2 u = e / len, v(-u.y, u.x);
    float minu = INFINITY, maxu = -INFINITY, minv = INFINITY, maxv = -INFINITY;
    for (const auto& p : hull) {
      const float a = p.x * u.x + p.y * u.y, b = p.x * v.x + p.y * v.y;
      minu = std::min(minu, a), maxu = std::max(maxu, a), minv = std::min(minv, b), maxv = std::max(maxv, b);
    }
    const float area = (maxu - minu) * (maxv - minv);
    if (area < best - 1e-6f) {
      best = area;
      const float cu = 0.5f * (minu + maxu), cv = 0.5f * (minv + maxv);
      center = u * cu + v * cv;
      half = Vec2(0.5f * (maxu - minu), 0.5f * (maxv - minv));
      yaw = std::atan2(u.y, u.x);  // local x runs along u
    }
  }
  if (best == INFINITY) {  // a point or a segment
    Vec2 lo = hull.empty() ? Vec2(0.f) : hull[0], hi = lo;
    for (const auto& p : hull) lo = glm::min(lo, p), hi = glm::max(hi, p);
    center = 0.5f * (lo + hi);
    half = 0.5f * (hi - lo);
    yaw = 0.f;
  }
}

// Turns a footprint into tile-cache pieces, widened by `margin` (the agent radius); each
// piece spans at most two tiles each way.
PieceList makePieces(const NavObstacle::Footprint& f, float margin, float maxClimb, float tileWorld) {
  PieceList out;
  if (f.corners.empty()) return out;
  const float y0 = f.minY - maxClimb, y1 = f.maxY;
  const float limit = 0.95f * tileWorld;  // largest piece width each way
  if (f.cylinder && 2.f * (f.radius + margin) <= limit) {
    auto p = std::make_shared<Piece>();
    p->cylinder = true;
    p->radius = f.radius + margin;
    p->height = y1 - y0;
    p->center = Vec3(f.corners[0].x, y0, f.corners[0].y);
    p->bmin = Vec3(p->center.x - p->radius, y0, p->center.z - p->radius);
    p->bmax = Vec3(p->center.x + p->radius, y1, p->center.z + p->radius);
    out.push_back(p);
    return out;
  }
  Vec2 c(0.f), h(0.f);
  float yaw = 0.f;
  if (f.cylinder) {
    c = f.corners[0];
    h = Vec2(f.radius);
  } else {
    enclosingBox(f.corners, c, h, yaw);
  }
  h += Vec2(margin);
  // The tile cache finds a turned box's tiles by the square of 1.41 times its larger half
  // extent around its centre; keep that square within a tile's width.
  constexpr float kSquare = 1.41f;
  const float maxHalf = limit / (2.f * kSquare);
  const int nx = std::max(1, static_cast<int>(std::ceil(h.x / maxHalf)));
  const int nz = std::max(1, static_cast<int>(std::ceil(h.y / maxHalf)));
  const Vec2 ux(std::cos(yaw), std::sin(yaw)), uz(-ux.y, ux.x);
  const Vec2 ph(h.x / static_cast<float>(nx), h.y / static_cast<float>(nz));
  const float r = kSquare * std::max(ph.x, ph.y);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < nz; ++j) {
      const float ox = -h.x + ph.x * (2.f * static_cast<float>(i) + 1.f);
      const float oz = -h.y + ph.y * (2.f * static_cast<float>(j) + 1.f);
      const Vec2 pc = c + ux * ox + uz * oz;
      auto p = std::make_shared<Piece>();
      p->center = Vec3(pc.x, 0.5f * (y0 + y1), pc.y);
      p->half = Vec3(ph.x, 0.5f * (y1 - y0), ph.y);
      // The tile cache turns the other way round: its local x is x cos - z sin.
      p->yaw = -yaw;
      p->bmin = Vec3(pc.x - r, y0, pc.y - r);
      p->bmax = Vec3(pc.x + r, y1, pc.y + r);
      out.push_back(p);
    }
  return out;
}

// Changes when a ground collider appears, goes, or moves.
uint64_t groundSignature(PhysicsWorld* world) {
  if (!world) return 0;
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (auto* c : world->groundColliders()) {
    mix(c->id());
    mix(c->object().placementVersion());
  }
  return h;
}

uint64_t hashFloats(uint64_t h, std::initializer_list<float> values) {
  for (float f : values) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  }
  return h;
}

// What an obstacle's footprint depends on: its placement and its shape's values.
uint64_t obstacleVersion(const NavObstacle& o) {
  uint64_t h = (1469598103934665603ull ^ o.object().placementVersion()) * 1099511628211ull;
  return hashFloats(
      h, {static_cast<float>(o.shape), o.center.x, o.center.y, o.center.z, o.size.x, o.size.y, o.size.z, o.radius, o.height});
}

}  // namespace

struct Navigation::Impl {
  dtNavMesh* mesh = nullptr;
  dtTileCache* cache = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtTileCacheAlloc alloc;
  PlainLayers compressor;
  TileFinish finish;
  NavMeshBuilder::Grid grid;
  int crowdCapacity = kInitialCrowd;
  float crowdMaxRadius = 1.f;
  dtQueryFilter filter;
  NavSettings settings;
  BakeStats stats;
  bool baked = false;  // a bake has run (its result may be empty)
  bool stale = false;
  uint64_t groundSig = 0;  // of the physics ground the last bake used
  bool baking = false;
  std::vector<NavAgent*> agents;        // active agents, in activation order
  std::vector<NavObstacle*> obstacles;  // active obstacle components, in activation order
  // Agents whose way a rebuilt tile cut, waiting for a new path (a few a frame, oldest first).
  std::deque<NavAgent*> replans;

  // Obstacles cut out of the mesh, by the id of the component that makes them.
  struct Tracked {
    uint64_t version = 0;
    bool seen = false;
    PieceList pieces;
  };
  std::map<uint64_t, Tracked> tracked;
  std::deque<std::shared_ptr<Piece>> toAdd, toRemove;
  bool cacheBusy = false;  // the tile cache has requests or tiles still to build

  ~Impl() { freeAll(); }
  void freeAll() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(cache);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    cache = nullptr;
    mesh = nullptr;
  }
  Vec3 extents() const {
    const float r = settings.placementRange;
    return Vec3(r, r, r);
  }
  // Nearest polygon within the box of half size `ext`; 0 when none.
  dtPolyRef nearest(const Vec3& p, const Vec3& ext, Vec3& out) const {
    if (!query) return 0;
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(vp(p), vp(ext), &filter, &ref, &out.x))) return 0;
    return ref;
  }
  dtCrowdAgentParams params(const NavAgent& a) const {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.f, a.acceleration);
    p.maxSpeed = std::max(0.f, a.speed);
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    // A stopped agent is held in its place every frame (a fighter locked in close combat, a
    // worker at its tree): steering it round the others would be thrown away, and in a melee
    // that sampling was most of the crowd's cost.  The others still steer round it.
    p.updateFlags = a.stopped_ ? 0
                               : DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                     DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.separationWeight = 2.f;
    return p;
  }
  static bool sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration && a.maxSpeed == b.maxSpeed &&
           a.updateFlags == b.updateFlags;
  }
  Log* log = nullptr;  // the scene's run's
  void retire(Tracked& t) {
    for (auto& p : t.pieces) {
      if (p->ref) toRemove.push_back(p);
      else p->cancelled = true;
    }
    t.pieces.clear();
  }
  // Hands the next batch of obstacle changes to an idle tile cache; true when it got any.
  // False with `full` set when the cache has no room for another obstacle.
  bool feed(bool& full) {
    if (!cache || cacheBusy) return false;
    std::vector<dtCompressedTileRef> touched;
    int requests = 0;
    auto fits = [&](const Piece& p) {
      dtCompressedTileRef tiles[DT_MAX_TOUCHED_TILES * 4];
      int n = 0;
      cache->queryTiles(vp(p.bmin), vp(p.bmax), tiles, &n, DT_MAX_TOUCHED_TILES * 4);
      std::vector<dtCompressedTileRef> fresh;
      for (int i = 0; i < n; ++i)
        if (std::find(touched.begin(), touched.end(), tiles[i]) == touched.end()) fresh.push_back(tiles[i]);
      if (requests > 0 && touched.size() + fresh.size() > static_cast<size_t>(kBatchTiles)) return false;
      touched.insert(touched.end(), fresh.begin(), fresh.end());
      return true;
    };
    while (!toRemove.empty() && requests < kBatchRequests) {
      const auto& p = toRemove.front();
      if (!fits(*p)) break;
      cache->removeObstacle(p->ref);
      toRemove.pop_front();
      ++requests;
    }
    while (!toAdd.empty() && requests < kBatchRequests) {
      auto p = toAdd.front();
      if (p->cancelled) {
        toAdd.pop_front();
        continue;
      }
      if (!fits(*p)) break;
      dtObstacleRef ref = 0;
      const dtStatus st = p->cylinder ? cache->addObstacle(vp(p->center), p->radius, p->height, &ref)
                                      : cache->addBoxObstacle(vp(p->center), vp(p->half), p->yaw, &ref);
      if (dtStatusFailed(st)) {
        // No free obstacle slot: a bake with room for them all follows.  A full request queue
        // waits for the next batch.  Anything else is a bad obstacle, said and dropped.
        if (st & DT_OUT_OF_MEMORY) {
          full = true;
        } else if (!(st & DT_BUFFER_TOO_SMALL)) {
          logLine(log, "navigation: an obstacle at (" + std::to_string(p->center.x) + ", " + std::to_string(p->center.y) + ", " +
                           std::to_string(p->center.z) + ") was refused (" + statusDetail(st) + ")");
          toAdd.pop_front();
          continue;
        }
        break;
      }
      p->ref = ref;
      toAdd.pop_front();
      ++requests;
    }
    if (requests > 0) cacheBusy = true;
    return requests > 0;
  }
};

// ================================================================ 1. bake and settings

Navigation::Navigation(Scene& scene) : EngineSystem(scene), impl_(std::make_unique<Impl>()) {
  impl_->log = &scene.runtime().log();
}

Navigation::~Navigation() {
  for (auto* a : impl_->agents) {
    a->nav_ = nullptr;
    a->crowdIndex_ = -1;
  }
  for (auto* o : impl_->obstacles) o->nav_ = nullptr;
}

void Navigation::sceneLoaded() { bake(); }

bool Navigation::hasMesh() const { return impl_->mesh != nullptr; }
dtNavMesh* Navigation::detourMesh() const { return impl_->mesh; }
const Navigation::BakeStats& Navigation::bakeStats() const { return impl_->stats; }
const NavSettings& Navigation::settings() const { return impl_->settings; }
void Navigation::markStale() {
  if (!impl_->baking) impl_->stale = true;
}
bool Navigation::upToDate() {
  Impl& m = *impl_;
  if (m.baked && !m.stale) syncObstacles();
  if (!m.baked || m.stale || m.cacheBusy || !m.toRemove.empty()) return false;
  for (const auto& p : m.toAdd)
    if (!p->cancelled) return false;
  return true;
}

void Navigation::ensureMesh() {
  if (!impl_->baked) bake();
}

Navigation::BakeStatus Navigation::bake() {
  Impl& m = *impl_;
  m.baking = true;
  struct Done {
    Impl& m;
    ~Done() { m.baking = false; }
  } done{m};

  // Settings: the first active ones in hierarchy order, else the defaults.
  const NavSettings* found = nullptr;
  NavMeshBuilder::Input input;
  BakeStats stats;
  std::vector<const NavSurface*> surfaces;
  scene().forEachObject([&](SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* s = componentCast<const NavSettings>(c.get()); s && !found) {
        found = s;
      } else if (auto* su = componentCast<const NavSurface>(c.get())) {
        surfaces.push_back(su);
      }
    }
  });
  NavSettings next;
  if (found) {
    // Values set in code after the settings started are held to their fields' rules here.
    checkFieldValues(*found);
    copySettings(*found, next);
  }
  for (auto* s : surfaces) s->appendTriangles(input.triangles);
  stats.surfaces = static_cast<int>(surfaces.size());
  // Ground colliders are walkable; colliders marked as static obstacles are cut out below.
  PhysicsWorld* world = scene().findSystem<PhysicsWorld>();
  if (world) {
    std::vector<Vec3> tris;
    for (auto* c : world->groundColliders()) {
      tris.clear();
      c->worldTriangles(tris);
      for (auto& v : tris) input.triangles.insert(input.triangles.end(), {v.x, v.y, v.z});
      ++stats.surfaces;
    }
  }
  m.groundSig = groundSignature(world);
  const NavMeshBuilder::Grid grid = NavMeshBuilder::grid(input, next);

  // The agents leave the old crowd; they rejoin the new one where their objects stand.
  for (auto* a : m.agents) a->crowdIndex_ = -1;
  m.freeAll();
  m.tracked.clear();
  m.toAdd.clear();
  m.toRemove.clear();
  m.cacheBusy = false;
  copySettings(next, m.settings);
  m.grid = grid;
  m.stats = stats;
  m.baked = true;
  m.stale = false;

  if (grid.tilesX > 0 && grid.tilesZ > 0) {
    std::vector<std::vector<NavMeshBuilder::Layer>> layers;
    int layerCount = 0;
    for (int tz = 0; tz < grid.tilesZ; ++tz)
      for (int tx = 0; tx < grid.tilesX; ++tx) {
        layers.push_back(NavMeshBuilder::buildTileLayers(input, grid, next, tx, tz, m.compressor));
        layerCount += static_cast<int>(layers.back().size());
      }
    auto freeLayers = [&](size_t from) {
      for (size_t i = from; i < layers.size(); ++i)
        for (auto& l : layers[i]) dtFree(l.data);
    };
    if (layerCount > 0) {
      const int maxTiles = nextPow2(grid.tilesX * grid.tilesZ * NavMeshBuilder::kMaxLayers);
      const int tileBits = std::min(ilog2(maxTiles), 14);
      // Room for twice the obstacles the scene starts with; more in play re-bake with more room.
      int expected = 0;
      for (auto* o : m.obstacles) expected += o->shape == NavObstacle::Shape::Cylinder ? 1 : 2;
      if (world) expected += 2 * static_cast<int>(world->staticObstacles().size());
      const int maxObstacles = std::min(nextPow2(std::max(256, 2 * expected + 64)), 32768);

      dtTileCacheParams tcp{};
      dtVcopy(tcp.orig, grid.bmin);
      tcp.cs = next.cellSize;
      tcp.ch = next.cellHeight;
      tcp.width = grid.tileSize;
      tcp.height = grid.tileSize;
      tcp.walkableHeight = next.agentHeight;
      tcp.walkableRadius = next.agentRadius;
      tcp.walkableClimb = next.maxClimb;
      tcp.maxSimplificationError = 1.3f;
      tcp.maxTiles = grid.tilesX * grid.tilesZ * NavMeshBuilder::kMaxLayers;
      tcp.maxObstacles = maxObstacles;
      m.finish.cellHeight = next.cellHeight;
      m.cache = dtAllocTileCache();
      const dtStatus cacheSt = m.cache ? m.cache->init(&tcp, &m.alloc, &m.compressor, &m.finish) : DT_FAILURE | DT_OUT_OF_MEMORY;
      if (dtStatusFailed(cacheSt)) {
        freeLayers(0);
        m.freeAll();
        throw std::runtime_error("navigation bake: the tile cache could not be set up (" + statusDetail(cacheSt) + ")");
      }
      dtNavMeshParams np{};
      dtVcopy(np.orig, grid.bmin);
      np.tileWidth = grid.tileWorld();
      np.tileHeight = grid.tileWorld();
      np.maxTiles = 1 << tileBits;
      np.maxPolys = 1 << (22 - tileBits);
      m.mesh = dtAllocNavMesh();
      const dtStatus meshSt = m.mesh ? m.mesh->init(&np) : DT_FAILURE | DT_OUT_OF_MEMORY;
      if (dtStatusFailed(meshSt)) {
        freeLayers(0);
        m.freeAll();
        throw std::runtime_error("navigation bake: the navigation mesh could not be set up (" + statusDetail(meshSt) + ")");
      }
      for (size_t i = 0; i < layers.size(); ++i)
        for (size_t j = 0; j < layers[i].size(); ++j) {
          auto& l = layers[i][j];
          const dtStatus tileSt = m.cache->addTile(l.data, l.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr);
          if (dtStatusFailed(tileSt)) {
            for (size_t k = j; k < layers[i].size(); ++k) dtFree(layers[i][k].data);
            freeLayers(i + 1);
            m.freeAll();
            throw std::runtime_error("navigation bake: the tile cache did not accept a tile (" + statusDetail(tileSt) + ")");
          }
        }
      m.query = dtAllocNavMeshQuery();
      const dtStatus querySt = m.query ? m.query->init(m.mesh, kQueryNodes) : DT_FAILURE | DT_OUT_OF_MEMORY;
      if (dtStatusFailed(querySt)) {
        m.freeAll();
        throw std::runtime_error("navigation bake: the mesh query could not be set up (" + statusDetail(querySt) + ")");
      }
      // Obstacles first, then every tile they left untouched.
      syncObstacles();
      updateTiles(std::numeric_limits<int>::max());
      for (int tz = 0; tz < grid.tilesZ; ++tz)
        for (int tx = 0; tx < grid.tilesX; ++tx)
          if (!m.mesh->getTileAt(tx, tz, 0)) m.cache->buildNavMeshTilesAt(tx, tz, m.mesh);
      m.stats.tileRebuilds = 0;
    } else {
      freeLayers(0);
    }
  }
  refreshStats();
  if (m.stats.polygons == 0) m.freeAll();  // nothing walkable came out: no mesh
  rebuildCrowd();
  return m.mesh ? BakeStatus::Built : BakeStatus::Empty;
}

void Navigation::refreshStats() {
  Impl& m = *impl_;
  m.stats.polygons = m.stats.vertices = m.stats.tiles = 0;
  m.stats.gridWidth = m.grid.width;
  m.stats.gridHeight = m.grid.height;
  m.stats.obstacles = static_cast<int>(m.tracked.size());
  if (!m.mesh) return;
  const dtNavMesh* mesh = m.mesh;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh->getTile(i);
    if (!t || !t->header) continue;
    m.stats.polygons += t->header->polyCount;
    m.stats.vertices += t->header->vertCount;
    ++m.stats.tiles;
  }
}

void Navigation::rebuildCrowd() {
  Impl& m = *impl_;
  for (auto* a : m.agents) a->crowdIndex_ = -1;
  dtFreeCrowd(m.crowd);
  m.crowd = nullptr;
  if (!m.mesh) return;
  while (m.crowdCapacity < static_cast<int>(m.agents.size())) m.crowdCapacity *= 2;
  for (auto* a : m.agents) m.crowdMaxRadius = std::max(m.crowdMaxRadius, a->radius);
  m.crowd = dtAllocCrowd();
  if (!m.crowd || !m.crowd->init(m.crowdCapacity, m.crowdMaxRadius, m.mesh)) {
    dtFreeCrowd(m.crowd);
    m.crowd = nullptr;
    throw std::runtime_error("navigation: the crowd could not be set up");
  }
  dtObstacleAvoidanceParams ap = *m.crowd->getObstacleAvoidanceParams(0);
  ap.velBias = 0.5f;
  ap.adaptiveDivs = 7;
  ap.adaptiveRings = 2;
  ap.adaptiveDepth = 3;
  m.crowd->setObstacleAvoidanceParams(0, &ap);
  for (auto* a : m.agents) place(*a, a->object().position() - Vec3(0.f, a->baseOffset, 0.f));
}

// ================================================================ 2. obstacles

void Navigation::addObstacle(NavObstacle& obstacle) {
  Impl& m = *impl_;
  if (std::find(m.obstacles.begin(), m.obstacles.end(), &obstacle) == m.obstacles.end()) m.obstacles.push_back(&obstacle);
  obstacle.nav_ = this;
}

void Navigation::removeObstacle(NavObstacle& obstacle) {
  Impl& m = *impl_;
  m.obstacles.erase(std::remove(m.obstacles.begin(), m.obstacles.end(), &obstacle), m.obstacles.end());
  obstacle.nav_ = nullptr;
}

// Compares the obstacles standing now with those cut out, and queues the difference.
void Navigation::syncObstacles() {
  Impl& m = *impl_;
  if (!m.cache) return;
  for (auto& [id, t] : m.tracked) t.seen = false;
  const float tileWorld = m.grid.tileWorld();
  auto see = [&](uint64_t id, uint64_t version, auto&& footprint) {
    auto [it, fresh] = m.tracked.try_emplace(id);
    Impl::Tracked& t = it->second;
    t.seen = true;
    if (!fresh && t.version == version) return;
    m.retire(t);
    t.version = version;
    t.pieces = makePieces(footprint(), m.settings.agentRadius, m.settings.maxClimb, tileWorld);
    for (auto& p : t.pieces) m.toAdd.push_back(p);
  };
  for (auto* o : m.obstacles)
    if (o->enabled()) see(o->id(), obstacleVersion(*o), [&] { return o->footprint(); });
  if (PhysicsWorld* world = scene().findSystem<PhysicsWorld>()) {
    std::vector<Vec3> tris;
    for (auto* c : world->staticObstacles())
      see(c->id(), c->object().placementVersion(), [&] {
        tris.clear();
        c->worldTriangles(tris);
        NavObstacle::Footprint f = colliderFootprint(tris);
        if (f.corners.size() < 3) {
          f.corners.clear();
        } else if (isUprightRound(*c)) {
          roundOff(f);
        }
        return f;
      });
  }
  for (auto it = m.tracked.begin(); it != m.tracked.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    m.retire(it->second);
    it = m.tracked.erase(it);
  }
}

// Hands queued obstacle changes to the tile cache and rebuilds up to `budget` tiles; true when
// any tile changed.
bool Navigation::updateTiles(int budget) {
  Impl& m = *impl_;
  if (!m.cache) return false;
  bool changed = false;
  while (budget > 0) {
    bool full = false;
    m.feed(full);
    if (full) {
      // More obstacles than the cache has room for: bake again with room for them all.
      m.stale = true;
      break;
    }
    if (!m.cacheBusy) break;
    bool done = false;
    m.cache->update(0.f, m.mesh, &done);
    m.cacheBusy = !done;
    changed = true;
    --budget;
    ++m.stats.tileRebuilds;
  }
  return changed;
}

// After tiles were rebuilt: agents standing where a new obstacle is go to its edge; agents
// whose paths ran through a rebuilt tile keep the part of their path that is still there and
// wait for a new one (replanWaiting).  Planning them all at once was the worst frame of a
// building rising among a crowd.
void Navigation::afterTileChanges() {
  Impl& m = *impl_;
  refreshStats();
  if (!m.crowd) return;
  for (auto* a : std::vector<NavAgent*>(m.agents)) {
    if (a->crowdIndex_ < 0) continue;
    dtCrowdAgent* ag = m.crowd->getEditableAgent(a->crowdIndex_);
    dtPathCorridor& c = ag->corridor;
    dtPolyRef here = c.getFirstPoly();
    if (!m.query->isValidPolyRef(here, &m.filter)) {
      Vec3 p;
      here = m.nearest(v3(ag->npos), Vec3(0.1f, 0.5f, 0.1f), p);
      if (!here) {
        m.crowd->removeAgent(a->crowdIndex_);
        a->crowdIndex_ = -1;
        place(*a, v3(ag->npos));
        continue;
      }
    }
    bool crossed = false;
    for (int i = 0; i < c.getPathCount() && !crossed; ++i) crossed = !m.query->isValidPolyRef(c.getPath()[i], &m.filter);
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
      submit(*a);
    } else if (crossed && !a->awaitingPath_) {
      // Walks on along what is left (the crowd would plan it again at once otherwise).
      c.trimInvalidPath(here, ag->npos, m.query, &m.filter);
      a->awaitingPath_ = true;
      m.replans.push_back(a);
    }
  }
}

// Gives the waiting agents new paths, a few a frame; the others are held back from the
// crowd's own re-plan until their turn.
void Navigation::replanWaiting() {
  Impl& m = *impl_;
  for (int n = 0; n < m.settings.replansPerFrame && !m.replans.empty();) {
    NavAgent* a = m.replans.front();
    m.replans.pop_front();
    if (!a->awaitingPath_) continue;  // given a new destination meanwhile
    submit(*a);
    ++n;
  }
  for (NavAgent* a : m.replans)
    if (a->awaitingPath_ && a->crowdIndex_ >= 0) m.crowd->getEditableAgent(a->crowdIndex_)->targetReplanTime = 0.f;
}

// ================================================================ 3. queries

namespace {
void requireFinite(const Vec3& p, const char* what) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
    throw std::invalid_argument(std::string("navigation: ") + what + " must be finite, got (" + std::to_string(p.x) + ", " +
                                std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
}
}  // namespace

Query<Vec3> Navigation::samplePosition(const Vec3& point, float maxDistance) {
  requireFinite(point, "samplePosition: the point");
  if (!(maxDistance >= 0.f) || !std::isfinite(maxDistance))
    throw std::invalid_argument("navigation: samplePosition: the distance must be 0 or more, got " + std::to_string(maxDistance));
  ensureMesh();
  Vec3 found;
  if (!impl_->nearest(point, Vec3(maxDistance), found)) return Query<Vec3>::none();
  // The search box holds the sphere; anything in its corners is too far.
  if (distance(found, point) > maxDistance) return Query<Vec3>::none();
  return Query<Vec3>::found(found);
}

Navigation::Path Navigation::findPath(const Vec3& from, const Vec3& to) {
  ensureMesh();
  Impl& m = *impl_;
  Path result;
  Vec3 a, b;
  dtPolyRef ra = m.nearest(from, m.extents(), a), rb = m.nearest(to, m.extents(), b);
  if (!ra || !rb) return result;
  std::vector<dtPolyRef> polys(kMaxPath);
  int n = 0;
  if (dtStatusFailed(m.query->findPath(ra, rb, vp(a), vp(b), &m.filter, polys.data(), &n, kMaxPath)) || n == 0) return result;
  bool complete = polys[static_cast<size_t>(n - 1)] == rb;
  if (!complete) m.query->closestPointOnPoly(polys[static_cast<size_t>(n - 1)], vp(b), &b.x, nullptr);
  std::vector<float> corners(kMaxPath * 3);
  int nc = 0;
  if (dtStatusFailed(m.query->findStraightPath(vp(a), vp(b), polys.data(), n, corners.data(), nullptr, nullptr, &nc, kMaxPath)))
    return result;
  result.status = complete ? Path::Status::Complete : Path::Status::Partial;
  for (int i = 0; i < nc; ++i) result.corners.push_back(v3(&corners[static_cast<size_t>(i) * 3]));
  return result;
}

std::optional<Vec3> Navigation::raycast(const Vec3& from, const Vec3& to) {
  ensureMesh();
  Impl& m = *impl_;
  Vec3 a;
  dtPolyRef ra = m.nearest(from, m.extents(), a);
  if (!ra) return std::nullopt;
  float t = 0.f, normal[3];
  dtPolyRef polys[256];
  int n = 0;
  if (dtStatusFailed(m.query->raycast(ra, vp(a), vp(to), &m.filter, &t, normal, polys, &n, 256))) return std::nullopt;
  if (t == FLT_MAX) return std::nullopt;
  Vec3 hit = a + (to - a) * t;
  // The ray runs in the ground plane; lift the hit onto the polygon it ended in.
  if (n > 0) {
    float h = 0.f;
    if (dtStatusSucceed(m.query->getPolyHeight(polys[n - 1], vp(hit), &h))) hit.y = h;
  }
  return hit;
}

// ================================================================ 4. agents

std::vector<std::vector<Vec3>> Navigation::agentPaths() const {
  std::vector<std::vector<Vec3>> out;
  const Impl& m = *impl_;
  if (!m.crowd) return out;
  for (auto* a : m.agents) {
    if (a->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = m.crowd->getAgent(a->crowdIndex_);
    if (!ag || !ag->active) continue;
    std::vector<Vec3> line{v3(ag->npos)};
    for (int i = 0; i < ag->ncorners; ++i) line.push_back(v3(&ag->cornerVerts[i * 3]));
    out.push_back(std::move(line));
  }
  return out;
}

int Navigation::agentsInCrowd() const {
  int n = 0;
  for (auto* a : impl_->agents) n += a->crowdIndex_ >= 0;
  return n;
}

int Navigation::agentsAwaitingPaths() const {
  int n = 0;
  for (auto* a : impl_->replans) n += a->awaitingPath_;
  return n;
}

void Navigation::attach(NavAgent& agent) {
  Impl& m = *impl_;
  if (std::find(m.agents.begin(), m.agents.end(), &agent) != m.agents.end()) return;
  m.agents.push_back(&agent);
  agent.nav_ = this;
  if (!m.crowd) return;  // placed when the mesh is baked
  if (static_cast<int>(m.agents.size()) > m.crowdCapacity || agent.radius > m.crowdMaxRadius) rebuildCrowd();
  else place(agent, agent.object().position() - Vec3(0.f, agent.baseOffset, 0.f));
}

void Navigation::detach(NavAgent& agent) {
  Impl& m = *impl_;
  if (m.crowd && agent.crowdIndex_ >= 0) m.crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.velocity_ = Vec3(0.f);
  agent.nav_ = nullptr;
  m.agents.erase(std::remove(m.agents.begin(), m.agents.end(), &agent), m.agents.end());
  std::erase(m.replans, &agent);
  agent.awaitingPath_ = false;
}

void Navigation::place(NavAgent& agent, const Vec3& at) {
  Impl& m = *impl_;
  Vec3 p;
  if (!m.nearest(at, m.extents(), p)) {
    // Too far from the mesh: out of the crowd until its object is moved near it.
    agent.written_ = agent.object().position();
    return;
  }
  dtCrowdAgentParams params = m.params(agent);
  int idx = m.crowd->addAgent(vp(p), &params);
  if (idx < 0) return;
  agent.crowdIndex_ = idx;
  agent.pinned_ = p;
  agent.velocity_ = Vec3(0.f);
  putObject(agent, p);
  submit(agent);
}

void Navigation::putObject(NavAgent& agent, const Vec3& meshPoint) {
  agent.written_ = meshPoint + Vec3(0.f, agent.baseOffset, 0.f);
  agent.object().setPosition(agent.written_);
}

void Navigation::submit(NavAgent& agent) {
  Impl& m = *impl_;
  agent.awaitingPath_ = false;
  if (!m.crowd || agent.crowdIndex_ < 0) return;
  agent.lastRemaining_ = INFINITY;
  if (!agent.hasDestination_ || agent.stopped_ || agent.arrived_) {
    m.crowd->resetMoveTarget(agent.crowdIndex_);
    return;
  }
  Vec3 p;
  dtPolyRef ref = m.nearest(agent.destination_, Vec3(0.1f, 0.5f, 0.1f), p);
  if (!ref) ref = m.nearest(agent.destination_, m.extents(), p);
  if (!ref) return;
  if (m.crowd->requestMoveTarget(agent.crowdIndex_, ref, vp(p))) agent.planned_ = p;
}

// A destination that creeps (a chaser's quarry, asked for every frame) moves the end of the
// path along the mesh instead of planning anew, until it has crept kFollowDrift from where the
// path was planned: a new plan also makes the crowd gather the agent's walls again, and in a
// melee that was a third of the crowd's cost.  False when it needs a plan.
bool Navigation::creep(NavAgent& agent) {
  Impl& m = *impl_;
  if (!m.crowd || agent.crowdIndex_ < 0 || agent.stopped_ || agent.awaitingPath_) return false;
  dtCrowdAgent* ag = m.crowd->getEditableAgent(agent.crowdIndex_);
  if (ag->state != DT_CROWDAGENT_STATE_WALKING || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
  if (!(distance(agent.destination_, agent.planned_) < kFollowDrift)) return false;
  if (!ag->corridor.moveTargetPosition(vp(agent.destination_), m.query, &m.filter)) return false;
  dtVcopy(ag->targetPos, ag->corridor.getTarget());
  ag->targetRef = ag->corridor.getLastPoly();
  agent.lastRemaining_ = INFINITY;
  return true;
}

Query<Vec3> Navigation::requestDestination(NavAgent& agent, const Vec3& target) {
  requireFinite(target, ("setDestination of the agent on '" + agent.object().path() + "': the target").c_str());
  ensureMesh();
  Impl& m = *impl_;
  if (agent.hasDestination_ && vecEqual(target, agent.requested_))
    return Query<Vec3>::found(agent.destination_);  // asked again every frame
  Vec3 p;
  if (!m.nearest(target, m.extents(), p)) return Query<Vec3>::none();
  agent.requested_ = target;
  agent.destination_ = p;
  agent.hasDestination_ = true;
  agent.arrived_ = false;
  if (!creep(agent)) submit(agent);
  return Query<Vec3>::found(p);
}

void Navigation::applyStopped(NavAgent& agent) {
  Impl& m = *impl_;
  if (!m.crowd || agent.crowdIndex_ < 0) return;
  if (agent.stopped_) {
    dtCrowdAgent* ag = m.crowd->getEditableAgent(agent.crowdIndex_);
    agent.pinned_ = v3(ag->npos);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    agent.velocity_ = Vec3(0.f);
  }
  submit(agent);
}

void Navigation::clearPath(NavAgent& agent) {
  agent.hasDestination_ = false;
  agent.arrived_ = false;
  submit(agent);
}

Query<Vec3> Navigation::warp(NavAgent& agent, const Vec3& position) {
  requireFinite(position, ("warp of the agent on '" + agent.object().path() + "': the position").c_str());
  ensureMesh();
  Impl& m = *impl_;
  Vec3 p;
  if (!m.nearest(position, m.extents(), p)) return Query<Vec3>::none();
  if (!m.crowd || agent.nav_ != this) {  // inactive: it joins there when activated
    putObject(agent, p);
    return Query<Vec3>::found(p);
  }
  if (agent.crowdIndex_ >= 0) m.crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  place(agent, p);
  // Placed, but the crowd had no room: the agent stands there outside it.
  return agent.crowdIndex_ >= 0 ? Query<Vec3>::found(p) : Query<Vec3>::partial(p);
}

bool Navigation::following(const NavAgent& agent) const {
  if (!impl_->crowd || agent.crowdIndex_ < 0) return false;
  return impl_->crowd->getAgent(agent.crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool Navigation::pending(const NavAgent& agent) const {
  if (!impl_->crowd || agent.crowdIndex_ < 0) return false;
  return pendingState(impl_->crowd->getAgent(agent.crowdIndex_)->targetState);
}

bool Navigation::partial(const NavAgent& agent) const {
  if (!impl_->crowd || agent.crowdIndex_ < 0) return false;
  const dtCrowdAgent* ag = impl_->crowd->getAgent(agent.crowdIndex_);
  return ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial;
}

float Navigation::remainingDistance(const NavAgent& agent) const {
  const Impl& m = *impl_;
  if (!agent.hasDestination_) return 0.f;
  if (agent.arrived_) return agent.remainingAtArrival_;
  if (!m.crowd || agent.crowdIndex_ < 0) return distance(agent.object().position(), agent.destination_);
  const dtCrowdAgent* ag = m.crowd->getAgent(agent.crowdIndex_);
  const Vec3 from = v3(ag->npos);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
    // Pending or stopped: measure a fresh path.
    Path p = const_cast<Navigation*>(this)->findPath(from, agent.destination_);
    if (p.status == Path::Status::None) return distance(from, agent.destination_);
    float d = 0.f;
    for (size_t i = 1; i < p.corners.size(); ++i) d += distance(p.corners[i - 1], p.corners[i]);
    return d;
  }
  std::vector<float> corners(kMaxPath * 3);
  int nc = 0;
  m.query->findStraightPath(ag->npos, ag->targetPos, ag->corridor.getPath(), ag->corridor.getPathCount(), corners.data(), nullptr,
                            nullptr, &nc, kMaxPath);
  float d = 0.f;
  Vec3 prev = from;
  for (int i = 0; i < nc; ++i) {
    Vec3 c = v3(&corners[static_cast<size_t>(i) * 3]);
    d += distance(prev, c);
    prev = c;
  }
  return d;
}

// ================================================================ 5. the frame step

void Navigation::frameStep(float dt) {
  Impl& m = *impl_;
  if (m.baked && m.settings.rebakeOnChange && groundSignature(scene().findSystem<PhysicsWorld>()) != m.groundSig) m.stale = true;
  if (!m.baked || (m.stale && m.settings.rebakeOnChange)) bake();
  if (m.settings.rebakeOnChange && m.cache) {
    syncObstacles();
    if (updateTiles(m.settings.tilesPerFrame)) afterTileChanges();
  }
  if (!m.crowd || !(dt > 0.f)) return;
  if (!m.replans.empty()) replanWaiting();

  // Objects moved by someone else since the last frame are warped there; parameters follow
  // the editor values.
  bool rebuild = false;
  for (auto* a : std::vector<NavAgent*>(m.agents)) {
    if (!vecEqual(a->object().position(), a->written_)) warp(*a, a->object().position() - Vec3(0.f, a->baseOffset, 0.f));
    if (a->crowdIndex_ < 0) continue;
    if (a->radius > m.crowdMaxRadius) rebuild = true;
    dtCrowdAgentParams p = m.params(*a);
    if (!Impl::sameParams(p, m.crowd->getAgent(a->crowdIndex_)->params)) m.crowd->updateAgentParameters(a->crowdIndex_, &p);
  }
  if (rebuild) rebuildCrowd();

  m.crowd->update(dt, nullptr);

  for (auto* a : std::vector<NavAgent*>(m.agents)) {
    if (a->crowdIndex_ < 0) continue;
    dtCrowdAgent* ag = m.crowd->getEditableAgent(a->crowdIndex_);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
      // Lost the mesh under it (a tile rebuilt around it): back onto the nearest mesh point.
      const Vec3 at = v3(ag->npos);
      m.crowd->removeAgent(a->crowdIndex_);
      a->crowdIndex_ = -1;
      place(*a, at);
      continue;
    }
    if (a->stopped_) {
      // Others may push into it; it holds its place.
      dtVcopy(ag->npos, vp(a->pinned_));
      dtVset(ag->vel, 0, 0, 0);
    } else if (a->hasDestination_ && !a->arrived_ && !a->awaitingPath_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      float rem = -1.f;
      if (ag->ncorners == 0) {
        rem = dtVdist(ag->npos, ag->targetPos);
      } else if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) {
        rem = dtVdist(ag->npos, ag->cornerVerts);
        for (int i = 1; i < ag->ncorners; ++i) rem += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
      }
      // Near the end and no longer closing in (held by a wall it keeps its radius from, or by
      // other agents): as near as it gets.
      const bool blocked = rem >= 0.f && rem <= ag->params.radius && rem > a->lastRemaining_ - kBlockedSpeed * dt;
      a->lastRemaining_ = rem >= 0.f ? rem : INFINITY;
      if (blocked || (rem >= 0.f && rem <= std::max(a->stoppingDistance, kArriveDistance))) {
        a->arrived_ = true;
        a->remainingAtArrival_ = rem;
        m.crowd->resetMoveTarget(a->crowdIndex_);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
      }
    }
    a->velocity_ = v3(ag->vel);
    putObject(*a, v3(ag->npos));
    if (a->updateRotation) {
      const Vec3 flat(a->velocity_.x, 0.f, a->velocity_.z);
      if (magnitude(flat) > 1e-3f) {
        SceneObject& o = a->object();
        o.setRotation(rotateTowards(o.rotation(), lookRotation(flat), a->angularSpeed * dt));
      }
    }
  }
}

}  // namespace ch
