#pragma once
// Draws a scene's meshes from its main camera: the sun's shadow map, the solid meshes
// (flat shaded, sun + sky ambient, shadows, haze), the sky, then the see-through meshes
// back to front.  The particles of every playing effect are drawn among them as small
// glowing gems of their own size and colour.  Draw poses from pose drivers are applied to the parts they name.
//
// Within a phone's budget: every mesh drawn in a frame with the same unit mesh goes in one
// instanced draw per pass (a forest of trees is a draw for the trunks and one for the
// crowns), meshes outside the camera's view are not drawn, and only meshes inside the sun's
// view of the ground on screen cast shadows.  The picture is the one drawing each mesh on its
// own would give.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/fx/particle_effect.h"
#include "platform/render/gl_program.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace ch {

class Camera;
class Lighting;
class MeshRenderer;
class PoseDriver;
class Scene;
class SceneObject;

// How shadows are drawn: the shadow map's size and the look-ups a pixel takes into it.
// Under a software renderer and on a phone's GPU the look-ups are a good part of a frame; the
// pictures differ only at the soft edges of shadows.
enum class ShadowQuality {
  Low,     // 1024 x 1024, one filtered look-up (phones)
  Medium,  // 2048 x 2048, one filtered look-up (the default)
  High,    // 2048 x 2048, four filtered look-ups: the softest edges
};
// "low", "medium", "high"; nullopt for anything else.
std::optional<ShadowQuality> shadowQualityFromName(const std::string& name);
const char* shadowQualityName(ShadowQuality q);

class ScenePainter {
 public:
  ScenePainter() = default;
  ~ScenePainter();
  ScenePainter(const ScenePainter&) = delete;
  ScenePainter& operator=(const ScenePainter&) = delete;

  // Needs a current context of `api`.
  void init(GlApi api = GlApi::Desktop);
  // Into the bound framebuffer of `width` x `height` pixels.
  void paint(Scene& scene, int width, int height);
  // Drops the uploaded meshes and the instance buffer (low memory); the next paint uploads
  // what it draws again.
  void releaseCaches();

  // Meshes drawn by the last paint (solid and see-through, after culling).
  int drawnCount() const { return drawn_; }
  // Draw calls and triangles of the last paint, every pass counted.
  int drawCalls() const { return drawCalls_; }
  long long triangles() const { return triangles_; }
  // Particles of the last paint (before culling).
  int particleCount() const { return particles_; }
  // Particles are drawn (on by default); off, the picture of the same moment without them.
  void setParticles(bool on) { particlesOn_ = on; }
  // Solid meshes lay down their depths before they are shaded (off by default: with the
  // meshes drawn nearest first and a cheap lit pass it costs more than it saves); the picture
  // is the same either way, only the cost differs.
  void setDepthPrePass(bool on) { depthPrePass_ = on; }
  void setShadowQuality(ShadowQuality q);
  ShadowQuality shadowQuality() const { return shadowQuality_; }
  // Meshes outside the view (or, for shadows, outside the sun's view) are skipped (on by
  // default); the picture is the same either way.
  void setCulling(bool on) { culling_ = on; }
  // Meshes that share a unit mesh share a draw (on by default).  Off, each mesh is a draw of
  // its own in the scene's order: the plain way, to hold the batched picture against.
  void setBatching(bool on) { batching_ = on; }

 private:
  struct GpuMesh {
    int first = 0, vertices = 0;  // in the shared vertex buffer
    Vec3 center{0.f};             // bounding sphere of the unit mesh
    float radius = 0.f;
  };
  struct Item {
    int mesh;
    Mat4 model;
    Material material;
    bool castShadows, receiveShadows;
    float distance;
    Vec3 center;  // world bounding sphere
    float radius;
  };
  // One instanced draw: `count` instances from `firstInstance` of the instance buffer.
  struct Run {
    int mesh, firstInstance, count;
  };
  int meshFor(const MeshRenderer& r);
  int meshFor(std::string key, const std::function<Mesh()>& build);
  void collectParticles(const ParticleEffect& e);
  void uploadVertices();
  void collect(SceneObject& o, const Mat4& parent, std::vector<const PoseDriver*>& drivers);
  void fitShadow(const Lighting& light, const Camera& cam, float aspect);
  // Appends the instances of `items` (grouped by mesh unless `keepOrder`) and their runs.
  void addRuns(std::vector<const Item*>& items, bool keepOrder, std::vector<Run>& runs);
  void drawRuns(const std::vector<Run>& runs);
  void release();

  GlApi api_ = GlApi::Desktop;
  std::unordered_map<std::string, int> meshIndex_;
  std::vector<GpuMesh> meshes_;
  struct Vertex {
    Vec3 position, normal;  // the normal of its face
  };
  std::vector<Vertex> vertices_;  // every unit mesh, one after another
  bool verticesDirty_ = false;
  std::vector<Item> items_;
  std::vector<float> instances_;  // kInstanceFloats per instance
  // The lit pass by the number of shadow look-ups a pixel takes (0, 1, 4).
  GlProgram& litFor(int shadowTaps);
  GlProgram litShadowless_, litOneTap_, litFourTaps_, depth_, sky_, prePass_;
  unsigned vao_ = 0, vertexBuffer_ = 0, instanceBuffer_ = 0;
  unsigned emptyVao_ = 0, shadowFbo_ = 0, shadowTex_ = 0;
  size_t instanceCapacity_ = 0;  // bytes
  void allocateShadowMap();
  ShadowQuality shadowQuality_ = ShadowQuality::Medium;
  int shadowSize_ = 2048;
  int shadowTaps_ = 1;
  Mat4 lightViewProj_{1.f};
  Vec3 cameraPos_{0.f};
  bool shadowsOn_ = false;
  bool depthPrePass_ = false;
  bool culling_ = true;
  bool batching_ = true;
  int drawn_ = 0;
  int particles_ = 0;
  bool particlesOn_ = true;
  std::vector<ParticleEffect::View> particleViews_;
  int drawCalls_ = 0;
  long long triangles_ = 0;
  bool ready_ = false;
};

}  // namespace ch
