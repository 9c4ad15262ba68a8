#pragma once
// The scene's navigation: bakes a tiled navigation mesh (Recast, DetourTileCache) from the
// active NavSurface components and ground colliders when the scene has loaded, cuts the
// NavObstacle components and static-obstacle colliders out of it as tile-cache obstacles,
// answers mesh queries (Detour) and moves the NavAgent components as one crowd with
// avoidance (DetourCrowd) every frame.
//
// An obstacle that appears, moves or goes during play rebuilds only the tiles it touches, a
// few tiles per frame (NavSettings.tilesPerFrame); agents whose paths ran through a rebuilt
// tile walk on along what is left and plan again a few a frame (replansPerFrame), and an
// agent the new obstacle stands on is put at its edge.  A change of
// the walkable ground itself re-bakes the whole mesh at the next frame.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/status.h"

class dtNavMesh;

namespace ch {

class NavAgent;
class NavObstacle;
class NavSettings;

class Navigation : public EngineSystem {
 public:
  explicit Navigation(Scene& scene);
  ~Navigation() override;

  int order() const override { return 10; }
  FramePart framePart() const override { return FramePart::Navigation; }
  void sceneLoaded() override;
  void frameStep(float dt) override;

  // ---- bake ----
  // Rebuilds the mesh now from the scene's active surfaces and obstacles; agents keep their
  // places and destinations.  Throws std::invalid_argument on bad settings or surface data;
  // Empty when nothing walkable was there (no surfaces, or all cut away).
  enum class BakeStatus { Built, Empty };
  BakeStatus bake();
  bool hasMesh() const;
  struct BakeStats {
    int polygons = 0;
    int vertices = 0;
    int gridWidth = 0, gridHeight = 0;  // cells
    int surfaces = 0, obstacles = 0;
    int tiles = 0;         // tiles holding walkable layers
    int tileRebuilds = 0;  // tiles rebuilt for obstacle changes since the bake
  };
  const BakeStats& bakeStats() const;
  // The bake parameters in use (defaults when the scene has no NavSettings).
  const NavSettings& settings() const;
  // Asks for a bake at the next frame step (surfaces call it when they change).
  void markStale();
  // No obstacle change is waiting or half done: every tile shows the obstacles as they stand.
  bool upToDate();

  // ---- queries ----
  // The nearest point on the mesh within `maxDistance` of `point`: found, or none when there
  // is none.  A negative or non-finite distance, or a non-finite point, throws.
  [[nodiscard]] Query<Vec3> samplePosition(const Vec3& point, float maxDistance);
  struct Path {
    enum class Status { None, Complete, Partial };
    Status status = Status::None;
    std::vector<Vec3> corners;  // from the start's mesh point to the (nearest reachable) end
  };
  // Corners of the shortest path between the mesh points nearest `from` and `to`.
  Path findPath(const Vec3& from, const Vec3& to);
  // Walks the mesh surface from `from` towards `to`; the point where a mesh edge stops it,
  // or none when the way is clear.
  std::optional<Vec3> raycast(const Vec3& from, const Vec3& to);

  // ---- agents ----
  int agentsInCrowd() const;
  // Agents whose way a rebuilt tile cut, still waiting for their new path (a few get one each
  // frame, NavSettings.replansPerFrame).
  int agentsAwaitingPaths() const;
  // Each agent in the crowd: where it stands, then the next corners of its path (debug drawing).
  std::vector<std::vector<Vec3>> agentPaths() const;

  // For measurements against the bare library: the Detour mesh in use (null without one).
  dtNavMesh* detourMesh() const;

 private:
  friend class NavAgent;
  friend class NavObstacle;
  struct Impl;
  void ensureMesh();
  void addObstacle(NavObstacle& obstacle);
  void removeObstacle(NavObstacle& obstacle);
  void syncObstacles();
  bool updateTiles(int budget);
  void afterTileChanges();
  void replanWaiting();
  bool creep(NavAgent& agent);
  void refreshStats();
  void attach(NavAgent& agent);
  void detach(NavAgent& agent);
  void rebuildCrowd();
  void place(NavAgent& agent, const Vec3& at);
  void putObject(NavAgent& agent, const Vec3& meshPoint);
  void submit(NavAgent& agent);
  Query<Vec3> requestDestination(NavAgent& agent, const Vec3& target);
  void applyStopped(NavAgent& agent);
  void clearPath(NavAgent& agent);
  Query<Vec3> warp(NavAgent& agent, const Vec3& position);
  float remainingDistance(const NavAgent& agent) const;
  bool following(const NavAgent& agent) const;
  bool pending(const NavAgent& agent) const;
  bool partial(const NavAgent& agent) const;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ch
