#pragma once
// Draws a scene's meshes from its main camera: the sun's shadow map, the solid meshes
// (flat shaded, sun + sky ambient, shadows, haze), the sky, then the see-through meshes
// back to front.  Draw poses from pose drivers are applied to the parts they name.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl_program.h"
#include "platform/render/material.h"

namespace ch {

class Camera;
class Lighting;
class MeshRenderer;
class PoseDriver;
class Scene;
class SceneObject;

class ScenePainter {
 public:
  ScenePainter() = default;
  ~ScenePainter();
  ScenePainter(const ScenePainter&) = delete;
  ScenePainter& operator=(const ScenePainter&) = delete;

  // Needs a current GL 3.3 context.
  void init();
  // Into the bound framebuffer of `width` x `height` pixels.
  void paint(Scene& scene, int width, int height);

  // Meshes drawn by the last paint (solid and see-through).
  int drawnCount() const { return drawn_; }
  // Solid meshes lay down their depths before they are shaded (on by default); the
  // picture is the same either way, only the cost differs.
  void setDepthPrePass(bool on) { depthPrePass_ = on; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0;
    int vertices = 0;
  };
  struct Item {
    const GpuMesh* mesh;
    Mat4 model;
    Material material;
    bool castShadows, receiveShadows;
    float distance;
  };
  const GpuMesh& meshFor(const MeshRenderer& r);
  void collect(SceneObject& o, const Mat4& parent, std::vector<const PoseDriver*>& drivers);
  void shadowPass(const Lighting& light, const Camera& cam, float aspect);
  void release();

  std::unordered_map<std::string, GpuMesh> meshes_;
  std::vector<Item> items_;
  GlProgram lit_, depth_, sky_, prePass_;
  unsigned emptyVao_ = 0, shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 2048;
  Mat4 lightViewProj_{1.f};
  Vec3 cameraPos_{0.f};
  bool shadowsOn_ = false;
  bool depthPrePass_ = true;
  int drawn_ = 0;
  bool ready_ = false;
};

}  // namespace ch
