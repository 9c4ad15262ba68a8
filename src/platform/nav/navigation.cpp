// Navigation: the bake (through NavMeshBuilder), mesh queries and the agents' crowd.
//
//   1. bake and settings
//   2. queries
//   3. agents: joining and leaving the crowd, requests
//   4. the frame step: outside moves, parameters, crowd update, arrival, placement
#include "platform/nav/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_settings.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace ch {

namespace {

constexpr int kQueryNodes = 4096;
constexpr int kMaxPath = 1024;
constexpr int kInitialCrowd = 64;
// An agent without a stopping distance counts as arrived this near the end of its path; the
// crowd slows agents down over the last two radii, so the last centimetres would take long.
constexpr float kArriveDistance = 0.1f;
// Closing in slower than this within a radius of the end counts as arrived (units per second).
constexpr float kBlockedSpeed = 0.05f;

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
}

}  // namespace

struct Navigation::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  int crowdCapacity = kInitialCrowd;
  float crowdMaxRadius = 1.f;
  dtQueryFilter filter;
  NavSettings settings;
  BakeStats stats;
  bool baked = false;   // a bake has run (its result may be empty)
  bool stale = false;
  uint64_t colliderSignature = 0;  // of the physics ground and obstacles the last bake used
  bool baking = false;
  std::vector<NavAgent*> agents;  // active agents, in activation order

  ~Impl() { freeAll(); }
  void freeAll() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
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
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.separationWeight = 2.f;
    return p;
  }
  static bool sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed;
  }
};

// ============================================================ 1. bake and settings

Navigation::Navigation(Scene& scene) : EngineSystem(scene), impl_(std::make_unique<Impl>()) {}

Navigation::~Navigation() {
  for (auto* a : impl_->agents) {
    a->nav_ = nullptr;
    a->crowdIndex_ = -1;
  }
}

void Navigation::sceneLoaded() { bake(); }

bool Navigation::hasMesh() const { return impl_->mesh != nullptr; }
const Navigation::BakeStats& Navigation::bakeStats() const { return impl_->stats; }
const NavSettings& Navigation::settings() const { return impl_->settings; }
void Navigation::markStale() {
  if (!impl_->baking) impl_->stale = true;
}

void Navigation::ensureMesh() {
  if (!impl_->baked) bake();
}

namespace {

// The footprint of a static obstacle collider: the convex hull of its triangles seen from above.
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

// Changes when a ground or obstacle collider appears, goes, or moves.
uint64_t colliderSignature(PhysicsWorld* world) {
  if (!world) return 0;
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (auto* c : world->groundColliders()) {
    mix(c->id());
    mix(c->object().placementVersion());
  }
  mix(0x9e3779b97f4a7c15ull);
  for (auto* c : world->staticObstacles()) {
    mix(c->id());
    mix(c->object().placementVersion());
  }
  return h;
}

}  // namespace

Navigation::BakeStatus Navigation::bake() {
  Impl& m = *impl_;
  m.baking = true;
  struct Done {
    Impl& m;
    ~Done() { m.baking = false; }
  } done{m};

  // Settings: the first active ones in hierarchy order, else the defaults.
  const NavSettings* found = nullptr;
  std::string where = "(defaults)";
  NavMeshBuilder::Input input;
  BakeStats stats;
  std::vector<const NavSurface*> surfaces;
  scene().forEachObject([&](SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* s = componentCast<const NavSettings>(c.get()); s && !found) {
        found = s;
        where = o.path();
      } else if (auto* su = componentCast<const NavSurface>(c.get())) {
        surfaces.push_back(su);
      } else if (auto* ob = componentCast<const NavObstacle>(c.get())) {
        input.obstacles.push_back(ob->footprint());
      }
    }
  });
  NavSettings next;
  if (found) copySettings(*found, next);
  next.validate(where);
  for (auto* s : surfaces) s->appendTriangles(input.triangles);
  stats.surfaces = static_cast<int>(surfaces.size());
  // Ground colliders are walkable, colliders marked as static obstacles are cut out.
  PhysicsWorld* world = scene().findSystem<PhysicsWorld>();
  if (world) {
    std::vector<Vec3> tris;
    for (auto* c : world->groundColliders()) {
      tris.clear();
      c->worldTriangles(tris);
      for (auto& v : tris) input.triangles.insert(input.triangles.end(), {v.x, v.y, v.z});
      ++stats.surfaces;
    }
    for (auto* c : world->staticObstacles()) {
      tris.clear();
      c->worldTriangles(tris);
      NavObstacle::Footprint f = colliderFootprint(tris);
      if (f.corners.size() >= 3) input.obstacles.push_back(std::move(f));
    }
  }
  m.colliderSignature = colliderSignature(world);
  stats.obstacles = static_cast<int>(input.obstacles.size());

  NavMeshBuilder::Output out = NavMeshBuilder::build(input, next);

  // The agents leave the old crowd; they rejoin the new one where their objects stand.
  for (auto* a : m.agents) a->crowdIndex_ = -1;
  m.freeAll();
  copySettings(next, m.settings);
  stats.polygons = out.polygons;
  stats.vertices = out.vertices;
  stats.gridWidth = out.gridWidth;
  stats.gridHeight = out.gridHeight;
  m.stats = stats;
  m.baked = true;
  m.stale = false;
  if (out.data) {
    m.mesh = dtAllocNavMesh();
    if (!m.mesh || dtStatusFailed(m.mesh->init(out.data, out.size, DT_TILE_FREE_DATA))) {
      if (!m.mesh) dtFree(out.data);
      m.freeAll();
      throw std::runtime_error("navigation bake: the navigation mesh did not accept its data");
    }
    m.query = dtAllocNavMeshQuery();
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, kQueryNodes))) {
      m.freeAll();
      throw std::runtime_error("navigation bake: the mesh query could not be set up");
    }
  }
  rebuildCrowd();
  return m.mesh ? BakeStatus::Built : BakeStatus::Empty;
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

// ============================================================ 2. queries

namespace {
void requireFinite(const Vec3& p, const char* what) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
    throw std::invalid_argument(std::string("navigation: ") + what + " must be finite, got (" + std::to_string(p.x) +
                                ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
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
  if (dtStatusFailed(m.query->findPath(ra, rb, vp(a), vp(b), &m.filter, polys.data(), &n, kMaxPath)) || n == 0)
    return result;
  bool complete = polys[static_cast<size_t>(n - 1)] == rb;
  if (!complete) m.query->closestPointOnPoly(polys[static_cast<size_t>(n - 1)], vp(b), &b.x, nullptr);
  std::vector<float> corners(kMaxPath * 3);
  int nc = 0;
  if (dtStatusFailed(m.query->findStraightPath(vp(a), vp(b), polys.data(), n, corners.data(), nullptr, nullptr, &nc,
                                               kMaxPath)))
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

// ============================================================ 3. agents

int Navigation::agentsInCrowd() const {
  int n = 0;
  for (auto* a : impl_->agents) n += a->crowdIndex_ >= 0;
  return n;
}

void Navigation::attach(NavAgent& agent) {
  Impl& m = *impl_;
  if (std::find(m.agents.begin(), m.agents.end(), &agent) != m.agents.end()) return;
  m.agents.push_back(&agent);
  agent.nav_ = this;
  if (!m.crowd) return;  // placed when the mesh is baked
  if (static_cast<int>(m.agents.size()) > m.crowdCapacity || agent.radius > m.crowdMaxRadius)
    rebuildCrowd();
  else
    place(agent, agent.object().position() - Vec3(0.f, agent.baseOffset, 0.f));
}

void Navigation::detach(NavAgent& agent) {
  Impl& m = *impl_;
  if (m.crowd && agent.crowdIndex_ >= 0) m.crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.velocity_ = Vec3(0.f);
  agent.nav_ = nullptr;
  m.agents.erase(std::remove(m.agents.begin(), m.agents.end(), &agent), m.agents.end());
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
  if (!m.crowd || agent.crowdIndex_ < 0) return;
  agent.lastRemaining_ = INFINITY;
  if (!agent.hasDestination_ || agent.stopped_ || agent.arrived_) {
    m.crowd->resetMoveTarget(agent.crowdIndex_);
    return;
  }
  Vec3 p;
  dtPolyRef ref = m.nearest(agent.destination_, Vec3(0.1f, 0.5f, 0.1f), p);
  if (!ref) ref = m.nearest(agent.destination_, m.extents(), p);
  if (ref) m.crowd->requestMoveTarget(agent.crowdIndex_, ref, vp(p));
}

Query<Vec3> Navigation::requestDestination(NavAgent& agent, const Vec3& target) {
  requireFinite(target, ("setDestination of the agent on '" + agent.object().path() + "': the target").c_str());
  ensureMesh();
  Impl& m = *impl_;
  if (agent.hasDestination_ && vecEqual(target, agent.requested_)) return Query<Vec3>::found(agent.destination_);  // asked again every frame
  Vec3 p;
  if (!m.nearest(target, m.extents(), p)) return Query<Vec3>::none();
  agent.requested_ = target;
  agent.destination_ = p;
  agent.hasDestination_ = true;
  agent.arrived_ = false;
  submit(agent);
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
  m.query->findStraightPath(ag->npos, ag->targetPos, ag->corridor.getPath(), ag->corridor.getPathCount(),
                            corners.data(), nullptr, nullptr, &nc, kMaxPath);
  float d = 0.f;
  Vec3 prev = from;
  for (int i = 0; i < nc; ++i) {
    Vec3 c = v3(&corners[static_cast<size_t>(i) * 3]);
    d += distance(prev, c);
    prev = c;
  }
  return d;
}

// ============================================================ 4. the frame step

void Navigation::frameStep(float dt) {
  Impl& m = *impl_;
  if (m.baked && m.settings.rebakeOnChange && colliderSignature(scene().findSystem<PhysicsWorld>()) != m.colliderSignature)
    m.stale = true;
  if (!m.baked || (m.stale && m.settings.rebakeOnChange)) bake();
  if (!m.crowd || !(dt > 0.f)) return;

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

  for (auto* a : m.agents) {
    if (a->crowdIndex_ < 0) continue;
    dtCrowdAgent* ag = m.crowd->getEditableAgent(a->crowdIndex_);
    if (a->stopped_) {
      // Others may push into it; it holds its place.
      dtVcopy(ag->npos, vp(a->pinned_));
      dtVset(ag->vel, 0, 0, 0);
    } else if (a->hasDestination_ && !a->arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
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
