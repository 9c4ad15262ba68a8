/*
 * Gathers what the scene's systems and debug marks hold as coloured world-space lines, and maps
 * such lines to the screen. The layers name and switch the gathering functions, gatherDebugLines()
 * runs those that are on into one DebugLines, and projectSegment() then takes each segment through
 * the main camera. Gathering only appends, so the caller clears the lines between frames. A layer
 * whose physics or navigation system is absent adds nothing.
 */
#include "platform/debug/debug_layers.h"

#include <DetourNavMesh.h>

#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/nav/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace ch {

void DebugLines::triangles(const std::vector<Vec3>& p, uint32_t color) {
  // Stops after the last whole triangle: with 7 points the loop runs for i = 0 and 3, and the
  // seventh point is left out.
  for (size_t i = 0; i + 2 < p.size(); i += 3) {
    line(p[i], p[i + 1], color);
    line(p[i + 1], p[i + 2], color);
    line(p[i + 2], p[i], color);
  }
}

void DebugLines::circle(const Vec3& c, float radius, uint32_t color, int segments) {
  for (int i = 0; i < segments; ++i) {
    float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
    line(c + Vec3(std::cos(a0), 0.f, std::sin(a0)) * radius, c + Vec3(std::cos(a1), 0.f, std::sin(a1)) * radius, color);
  }
}

void DebugLines::cross(const Vec3& at, float s, uint32_t color) {
  line(at - Vec3(s, 0, 0), at + Vec3(s, 0, 0), color);
  line(at - Vec3(0, s, 0), at + Vec3(0, s, 0), color);
  line(at - Vec3(0, 0, s), at + Vec3(0, 0, s), color);
}

namespace {

void colliders(Scene& scene, DebugLines& out, bool triggers) {
  auto* world = scene.findSystem<PhysicsWorld>();
  if (!world) return;
  std::vector<Vec3> tris;
  for (Collider* c : world->colliders()) {
    if (!c->inSimulation() || c->isTrigger != triggers) continue;
    tris.clear();
    c->worldTriangles(tris);
    out.triangles(tris, triggers ? DebugLines::rgba(255, 200, 40, 220) : DebugLines::rgba(60, 255, 90, 160));
  }
}

void contacts(Scene& scene, DebugLines& out) {
  auto* world = scene.findSystem<PhysicsWorld>();
  if (!world) return;
  for (auto& [p, n] : world->contactPoints()) {
    out.cross(p, 0.15f, DebugLines::rgba(255, 60, 60));
    out.line(p, p + n * 0.6f, DebugLines::rgba(255, 120, 120));
  }
}

void navMesh(Scene& scene, DebugLines& out, bool tiles) {
  auto* nav = scene.findSystem<Navigation>();
  const dtNavMesh* mesh = nav ? nav->detourMesh() : nullptr;
  if (!mesh) return;
  const Vec3 lift(0.f, 0.05f, 0.f);
  // getMaxTiles() counts slots, not loaded tiles; an empty slot has no header and is passed over.
  for (int t = 0; t < mesh->getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh->getTile(t);
    if (!tile || !tile->header) continue;
    if (tiles) {
      const float* lo = tile->header->bmin;
      const float* hi = tile->header->bmax;
      const float y = lo[1] + 0.1f;
      Vec3 c[4] = {{lo[0], y, lo[2]}, {hi[0], y, lo[2]}, {hi[0], y, hi[2]}, {lo[0], y, hi[2]}};
      for (int i = 0; i < 4; ++i) out.line(c[i], c[(i + 1) % 4], DebugLines::rgba(255, 90, 220, 200));
      continue;
    }
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      for (int v = 0; v < poly.vertCount; ++v) {
        // verts is a flat array of x, y, z floats, hence the * 3; the modulo joins the last corner
        // back to the first.
        const float* a = &tile->verts[poly.verts[v] * 3];
        const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
        // Outer edges (no neighbour) brighter than the seams between polygons.
        const bool border = poly.neis[v] == 0;
        out.line(Vec3(a[0], a[1], a[2]) + lift, Vec3(b[0], b[1], b[2]) + lift,
                 border ? DebugLines::rgba(40, 200, 255, 255) : DebugLines::rgba(40, 160, 255, 110));
      }
    }
  }
}

void agentPaths(Scene& scene, DebugLines& out) {
  auto* nav = scene.findSystem<Navigation>();
  if (!nav) return;
  for (const auto& path : nav->agentPaths()) {
    // Written as i + 1 < size() because size() - 1 is unsigned and would wrap round for an empty
    // path.
    for (size_t i = 0; i + 1 < path.size(); ++i) out.line(path[i], path[i + 1], DebugLines::rgba(255, 255, 255, 230));
    if (path.size() > 1) out.cross(path.back(), 0.2f, DebugLines::rgba(255, 255, 255));
  }
}

void rayCasts(Scene& scene, DebugLines& out) {
  for (const auto& c : scene.debugMarks().casts()) {
    if (scene.unscaledTime() - c.time > 1.0) continue;
    out.line(c.from, c.to, c.hit ? DebugLines::rgba(255, 150, 40, 220) : DebugLines::rgba(160, 160, 160, 140));
    if (c.hit) out.cross(c.to, 0.1f, DebugLines::rgba(255, 150, 40));
  }
}

void particleHits(Scene& scene, DebugLines& out) {
  for (const auto& h : scene.debugMarks().hits()) {
    if (scene.unscaledTime() - h.time > 2.0) continue;
    out.cross(h.point, 0.2f, DebugLines::rgba(255, 40, 255));
    out.line(h.point, h.point + h.normal * 0.5f, DebugLines::rgba(255, 120, 255));
  }
}

}  // namespace

// DevTools::attach() looks for "ray casts" and "particle hits" by these exact names to switch the
// scene's debug marks on; renaming either here alone would leave its layer without marks to draw.
std::vector<DebugLayer> platformDebugLayers() {
  return {
      {"colliders", false, [](Scene& s, DebugLines& o) { colliders(s, o, false); }},
      {"trigger volumes", false, [](Scene& s, DebugLines& o) { colliders(s, o, true); }},
      {"contacts", false, contacts},
      {"navigation mesh", false, [](Scene& s, DebugLines& o) { navMesh(s, o, false); }},
      {"navigation tiles", false, [](Scene& s, DebugLines& o) { navMesh(s, o, true); }},
      {"agents' paths", false, agentPaths},
      {"ray casts", false, rayCasts},
      {"particle hits", false, particleHits},
  };
}

void gatherDebugLines(Scene& scene, const std::vector<DebugLayer>& layers, DebugLines& out) {
  for (const DebugLayer& l : layers)
    if (l.on && l.gather) l.gather(scene, out);
}

bool projectSegment(Scene& scene, const Vec3& a, const Vec3& b, int width, int height, Vec2& sa, Vec2& sb) {
  Camera* cam = scene.mainCamera();
  if (!cam || width <= 0 || height <= 0) return false;
  const Quat inv = glm::inverse(cam->object().rotation());
  const Vec3 eye = cam->object().position();
  Vec3 la = inv * (a - eye), lb = inv * (b - eye);
  const float nearZ = std::max(0.01f, cam->nearClip);
  // Past this test at most one end is behind the near plane, so the divisors below are positive.
  // With nearZ 1, la.z -1 and lb.z 3 the factor is (3 - 1) / (3 + 1) = 0.5, which moves la to z =
  // 3 - 4 * 0.5 = 1, on the plane.
  if (la.z < nearZ && lb.z < nearZ) return false;
  // Cut the part behind the near plane.
  if (la.z < nearZ) la = lb + (la - lb) * ((lb.z - nearZ) / (lb.z - la.z));
  if (lb.z < nearZ) lb = la + (lb - la) * ((la.z - nearZ) / (la.z - lb.z));
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float t = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
  // Divides by depth, which the cut above keeps at about nearZ or more, never zero. On an 800 x
  // 400 drawing with a 90 degree field of view, t is 1 and aspect 2, so the point (2, 0, 2) lands
  // at x = (0.5 + 1) * 0.5 * 800 = 600, y = 200. Screen y grows downwards, hence the 1 - y.
  auto screen = [&](const Vec3& l) {
    return Vec2((l.x / (l.z * t * aspect) + 1.f) * 0.5f * static_cast<float>(width),
                (1.f - l.y / (l.z * t)) * 0.5f * static_cast<float>(height));
  };
  sa = screen(la);
  sb = screen(lb);
  return true;
}

}  // namespace ch
