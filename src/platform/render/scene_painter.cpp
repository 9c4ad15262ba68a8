#include "platform/render/scene_painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_effect.h"
#include "platform/render/draw_pose.h"
#include "platform/render/gl_api.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/pose_driver.h"

namespace ch {

namespace {

// Every solid and see-through mesh is an instance: its model matrix, colour and (emission,
// receives shadows) come per instance, so meshes that share a unit mesh share a draw.
//
// Shading is flat, so all of the light but the shadow is the same over a face: the vertex
// stage lights the face (its normal turned to the camera, sun and sky ambient, emission) and
// works out the haze and where the point falls in the shadow map; the fragment stage only
// dims the sun's part where the shadow map says the sun is hidden.  Under a software renderer
// the lit pass's fill is most of a frame, and this keeps it small.  The haze is worked out at
// the vertices and blended between them (planes are a grid of cells for it).
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in mat4 iModel;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iParams;
layout(location = 7) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform float uFogStart;
uniform float uFogEnd;
out vec3 vShadowCoord;  // in the shadow map: (u, v, depth less the bias)
out float vFog;
flat out vec3 vAmbient;  // what the face shows without the sun
flat out vec3 vSun;      // what the sun adds where it is not hidden
flat out float vReceives;
flat out float vAlpha;
invariant gl_Position;  // the depth pre-pass must meet exactly these depths
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  // Normals go through the cofactors of the model matrix, right under any scale.
  mat3 m = mat3(iModel);
  vec3 n = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal;
  float len = length(n);
  n = len > 1e-12 ? n / len : vec3(0.0, 1.0, 0.0);
  vec3 toCam = uCamPos - w.xyz;
  // Every point of a face lies on the camera's side of its plane, or none does.
  if (dot(n, toCam) < 0.0) n = -n;
  float ndl = max(dot(n, -uSunDir), 0.0);
  vec3 ambient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
  float emission = iParams.x;
  vAmbient = mix(iColor.rgb * ambient, iColor.rgb, emission);
  vSun = iColor.rgb * uSunColor * (ndl * (1.0 - emission));
  vReceives = ndl > 0.0 ? iParams.y : 0.0;
  vAlpha = iColor.a;
  vFog = smoothstep(uFogStart, uFogEnd, length(toCam));
  // The sun's view is orthographic (w stays 1), so this is linear over the face.
  vShadowCoord = (uLightViewProj * w).xyz * 0.5 + 0.5;
  vShadowCoord.z -= 0.0008 + 0.002 * (1.0 - ndl);
  gl_Position = uViewProj * w;
}
)";

// Built once per number of shadow look-ups (SHADOW_TAPS 0, 1 or 4) rather than branching on a
// uniform: a software renderer runs both sides of a branch, so the look-ups would cost even
// with shadows off.
const char* kLitFragment = R"(
in vec3 vShadowCoord;
in float vFog;
flat in vec3 vAmbient;
flat in vec3 vSun;
flat in float vReceives;
flat in float vAlpha;
uniform vec3 uFogColor;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 frag;
float sunVisible() {
  vec3 p = vShadowCoord;
#if SHADOW_TAPS == 1
  float s = texture(uShadowMap, p);
#else
  float r = uShadowTexel * 0.75;
  float s = texture(uShadowMap, vec3(p.xy + vec2(-r, -r), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(r, -r), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(-r, r), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(r, r), p.z));
  s *= 0.25;
#endif
  // Beyond the shadow map's edge the sun shines.
  bool inside = p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0;
  return inside ? s : 1.0;
}
void main() {
#if SHADOW_TAPS > 0
  float sun = mix(1.0, sunVisible(), uShadowStrength * vReceives);
#else
  float sun = 1.0;
#endif
  frag = vec4(mix(vAmbient + vSun * sun, uFogColor, vFog), vAlpha);
}
)";

// The depth pre-pass: the same transform as the lit pass, so its depths are the same to the bit.
const char* kPrePassVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in mat4 iModel;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  gl_Position = uViewProj * w;
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPos, 1.0); }
)";

const char* kDepthFragment = R"(
void main() {}
)";

// A triangle over the whole screen at the far plane; only pixels nothing covered get sky.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSky;
uniform vec3 uHorizon;
out vec4 frag;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
  float t = clamp(d.y * 2.0, 0.0, 1.0);
  frag = vec4(mix(uHorizon, uSky, sqrt(t)), 1.0);
}
)";

// Per instance: the model matrix's four columns, the colour, (emission, receives, 0, 0).
constexpr int kInstanceFloats = 24;
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

// The six planes (inward normals) of the volume a view-projection matrix sees.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    Vec4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    for (int i = 0; i < 3; ++i) {
      planes[2 * i] = row[3] + row[i];
      planes[2 * i + 1] = row[3] - row[i];
    }
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  // False only when the whole sphere lies outside one plane.
  bool mayShow(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
  // False only when the sphere's shadow cannot fall into the volume: the sphere swept along
  // the sunlight `sun` down to a little under the ground lies wholly outside one plane.
  bool mayShade(const Vec3& c, float r, const Vec3& sun) const {
    Vec3 end = c;
    if (sun.y < -0.01f) end = c + sun * (std::max(c.y + r, 0.f) + 1.f) / -sun.y;
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r && glm::dot(Vec3(p), end) + p.w < -r) return false;
    return true;
  }
};

Vec3 rgb(const Color& c) { return Vec3(c.r, c.g, c.b); }

}  // namespace

ScenePainter::~ScenePainter() { release(); }

void ScenePainter::releaseCaches() {
  if (!ready_) return;
  meshIndex_.clear();
  meshes_.clear();
  vertices_.clear();
  vertices_.shrink_to_fit();
  verticesDirty_ = true;
  items_.clear();
  items_.shrink_to_fit();
  instances_.clear();
  instances_.shrink_to_fit();
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  instanceCapacity_ = 0;
}

void ScenePainter::release() {
  if (!ready_) return;
  meshIndex_.clear();
  meshes_.clear();
  vertices_.clear();
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
  ready_ = false;
}

std::optional<ShadowQuality> shadowQualityFromName(const std::string& name) {
  for (ShadowQuality q : {ShadowQuality::Low, ShadowQuality::Medium, ShadowQuality::High})
    if (name == shadowQualityName(q)) return q;
  return std::nullopt;
}

const char* shadowQualityName(ShadowQuality q) {
  switch (q) {
    case ShadowQuality::Low:
      return "low";
    case ShadowQuality::Medium:
      return "medium";
    case ShadowQuality::High:
      return "high";
  }
  return "medium";
}

void ScenePainter::setShadowQuality(ShadowQuality q) {
  shadowQuality_ = q;
  shadowTaps_ = q == ShadowQuality::High ? 4 : 1;
  const int size = q == ShadowQuality::Low ? 1024 : 2048;
  if (size == shadowSize_) return;
  shadowSize_ = size;
  if (ready_) allocateShadowMap();
}

void ScenePainter::allocateShadowMap() {
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
}

GlProgram& ScenePainter::litFor(int shadowTaps) {
  if (shadowTaps <= 0) return litShadowless_;
  return shadowTaps == 1 ? litOneTap_ : litFourTaps_;
}

void ScenePainter::init(GlApi api) {
  api_ = api;
  for (int taps : {0, 1, 4}) {
    const std::string fragment = "#define SHADOW_TAPS " + std::to_string(taps) + "\n" + kLitFragment;
    litFor(taps).build("lit, " + std::to_string(taps) + " shadow look-ups", api, kLitVertex, fragment.c_str());
  }
  depth_.build("shadow depth", api, kDepthVertex, kDepthFragment);
  prePass_.build("depth pre-pass", api, kPrePassVertex, kDepthFragment);
  sky_.build("sky", api, kSkyVertex, kSkyFragment);
  glGenVertexArrays(1, &emptyVao_);

  // One vertex array for every mesh: the unit meshes in one buffer, the instances in another.
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &instanceBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  for (GLuint a = 1; a <= 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  glGenTextures(1, &shadowTex_);
  allocateShadowMap();
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ready_ = true;
}

int ScenePainter::meshFor(const MeshRenderer& r) {
  return meshFor(r.meshKey(), [&] { return r.buildMesh(); });
}

int ScenePainter::meshFor(std::string key, const std::function<Mesh()>& build) {
  auto it = meshIndex_.find(key);
  if (it != meshIndex_.end()) return it->second;
  Mesh mesh = build();
  GpuMesh g;
  g.first = static_cast<int>(vertices_.size());
  g.vertices = static_cast<int>(mesh.positions.size());
  if (!mesh.positions.empty()) {
    g.center = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
    for (const Vec3& p : mesh.positions) g.radius = std::max(g.radius, distance(p, g.center));
  }
  // Each triangle winds so that cross(b - a, c - a) points out of the solid.
  for (size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
    const Vec3 &a = mesh.positions[i], &b = mesh.positions[i + 1], &c = mesh.positions[i + 2];
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    n = len > 0.f ? n / len : vec3::up;
    vertices_.insert(vertices_.end(), {Vertex{a, n}, Vertex{b, n}, Vertex{c, n}});
  }
  verticesDirty_ = true;
  int index = static_cast<int>(meshes_.size());
  meshes_.push_back(g);
  meshIndex_.emplace(std::move(key), index);
  return index;
}

void ScenePainter::uploadVertices() {
  if (!verticesDirty_) return;
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  verticesDirty_ = false;
}

void ScenePainter::collect(SceneObject& o, const Mat4& parent, std::vector<const PoseDriver*>& drivers) {
  if (!o.activeInHierarchy()) return;
  const DrawPose* pose = nullptr;
  for (auto it = drivers.rbegin(); it != drivers.rend() && !pose; ++it) pose = (*it)->poseOf(o);
  Mat4 world = parent * posedLocalMatrix(o.localPosition(), o.localRotation(), o.localScale(), pose);
  size_t pushed = 0;
  for (auto& c : o.components()) {
    if (auto* r = componentCast<const MeshRenderer>(c.get())) {
      if (!r->isActiveAndEnabled() || r->shape == MeshShape::None) continue;
      Material m = r->drawnMaterial();
      if (m.alpha() <= 0.f) continue;
      Mat4 model = world * r->meshMatrix();
      int mesh = meshFor(*r);
      const GpuMesh& g = meshes_[static_cast<size_t>(mesh)];
      if (g.vertices == 0) continue;
      float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
      // A solid mesh faded for the camera's sake (it stands between the camera and the hero)
      // still throws its shadow; one of see-through stuff does not.
      const bool casts = r->castShadows && !r->material.transparent();
      items_.push_back({mesh, model, m, casts, r->receiveShadows, distance(Vec3(model[3]), cameraPos_),
                        Vec3(model * Vec4(g.center, 1.f)), g.radius * scale});
    } else if (auto* e = componentCast<const ParticleEffect>(c.get())) {
      if (particlesOn_ && e->isActiveAndEnabled() && e->particleCount() > 0) collectParticles(*e);
    } else if (auto* d = componentCast<const PoseDriver>(c.get())) {
      if (d->isActiveAndEnabled()) {
        drivers.push_back(d);
        ++pushed;
      }
    }
  }
  for (SceneObject* child : o.children()) collect(*child, world, drivers);
  drivers.resize(drivers.size() - pushed);
}

void ScenePainter::collectParticles(const ParticleEffect& e) {
  // Each particle is a small glowing gem of its own colour and size, fading as its colour
  // does; particles cast no shadows.
  static const std::string kKey = "sphere/0";  // the same unit mesh as a detail-0 sphere
  const int mesh = meshFor(kKey, [] { return Mesh::sphere(0); });
  const float unitRadius = meshes_[static_cast<size_t>(mesh)].radius;
  e.views(particleViews_);
  for (const ParticleEffect::View& v : particleViews_) {
    if (v.size <= 0.f || v.color.w <= 0.f) continue;
    Material m;
    m.color = Color{v.color.x, v.color.y, v.color.z, std::clamp(v.color.w, 0.f, 1.f)};
    m.emission = 0.85f;
    const Mat4 model = glm::scale(glm::translate(Mat4(1.f), v.position), Vec3(v.size));
    items_.push_back({mesh, model, m, false, false, distance(v.position, cameraPos_), v.position, unitRadius * v.size});
    ++particles_;
  }
}

void ScenePainter::fitShadow(const Lighting& light, const Camera& cam, float aspect) {
  // Fit the sun's view around the ground the camera looks at.
  const SceneObject& co = cam.object();
  Vec3 p = co.position();
  Vec3 f = co.forward();
  float reach = std::max(light.shadowDistance, 5.f);
  Vec3 focus = f.y < -0.05f ? p + f * std::min(-p.y / f.y, reach) : p + f * (reach * 0.5f);
  float radius = 5.f;
  float ty = std::tan(glm::radians(cam.fieldOfView) * 0.5f), tx = ty * aspect;
  for (int i = 0; i < 4; ++i) {
    Vec3 local((i & 1) ? tx : -tx, (i & 2) ? ty : -ty, 1.f);
    Vec3 d = normalized(co.rotation() * local);
    float t = d.y < -0.02f ? std::min(-p.y / d.y, reach) : reach;
    radius = std::max(radius, distance(p + d * t, focus));
  }
  radius = std::min(radius, reach);
  Vec3 sun = light.sunDirection();
  Vec3 up = std::abs(sun.y) > 0.99f ? vec3::forward : vec3::up;
  Mat4 view = glm::lookAt(focus - sun * (radius + 60.f), focus, up);
  // Snap to whole texels so shadows do not crawl as the camera moves.
  float texel = 2.f * radius / static_cast<float>(shadowSize_);
  Vec4 origin = view * Vec4(0.f, 0.f, 0.f, 1.f);
  Vec2 snap(std::round(origin.x / texel) * texel - origin.x, std::round(origin.y / texel) * texel - origin.y);
  view = glm::translate(Mat4(1.f), Vec3(snap, 0.f)) * view;
  Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 1.f, 2.f * radius + 160.f);
  lightViewProj_ = proj * view;
}

void ScenePainter::addRuns(std::vector<const Item*>& items, bool keepOrder, std::vector<Run>& runs) {
  // Grouped by mesh, the groups by how far their farthest point reaches, nearest first: what
  // stands on the ground lays its depths down before the ground (and the kingdom's ring) is
  // drawn under it, so their hidden pixels are not shaded.  Within a group the scene's order
  // stays: where depths tie, the one drawn last wins, as it would drawn on its own.
  if (!keepOrder && batching_) {
    std::vector<float> reach(meshes_.size(), 0.f);
    for (const Item* it : items) {
      float& r = reach[static_cast<size_t>(it->mesh)];
      r = std::max(r, distance(it->center, cameraPos_) + it->radius);
    }
    std::stable_sort(items.begin(), items.end(), [&](const Item* a, const Item* b) {
      const float ga = reach[static_cast<size_t>(a->mesh)], gb = reach[static_cast<size_t>(b->mesh)];
      return ga != gb ? ga < gb : a->mesh < b->mesh;
    });
  }
  for (const Item* it : items) {
    int index = static_cast<int>(instances_.size() / kInstanceFloats);
    const float* m = &it->model[0][0];
    instances_.insert(instances_.end(), m, m + 16);
    const Color& c = it->material.color;
    instances_.insert(instances_.end(),
                      {c.r, c.g, c.b, it->material.alpha(), it->material.emission, it->receiveShadows ? 1.f : 0.f, 0.f, 0.f});
    if (batching_ && !runs.empty() && runs.back().mesh == it->mesh && runs.back().firstInstance + runs.back().count == index)
      ++runs.back().count;
    else runs.push_back({it->mesh, index, 1});
  }
}

void ScenePainter::drawRuns(const std::vector<Run>& runs) {
  for (const Run& r : runs) {
    // The instance attributes start at this run's first instance (ES 3.0 has no base instance).
    auto at = [&](int floats) {
      return reinterpret_cast<const void*>(static_cast<uintptr_t>((r.firstInstance * kInstanceFloats + floats) * sizeof(float)));
    };
    for (GLuint col = 0; col < 4; ++col)
      glVertexAttribPointer(1 + col, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(static_cast<int>(col) * 4));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(16));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(20));
    const GpuMesh& g = meshes_[static_cast<size_t>(r.mesh)];
    glDrawArraysInstanced(GL_TRIANGLES, g.first, g.vertices, r.count);
    ++drawCalls_;
    triangles_ += static_cast<long long>(g.vertices / 3) * r.count;
  }
}

void ScenePainter::paint(Scene& scene, int width, int height) {
  if (!ready_) init(api_);
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  static const Lighting defaults;
  const Lighting* light = &defaults;
  scene.forEachObject([&](SceneObject& o) {
    if (light == &defaults && o.activeInHierarchy())
      if (auto* l = o.getComponent<Lighting>(); l && l->isActiveAndEnabled()) light = l;
  });
  Camera* cam = scene.mainCamera();
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;

  items_.clear();
  instances_.clear();
  particles_ = 0;
  drawn_ = 0;
  drawCalls_ = 0;
  triangles_ = 0;
  if (cam) {
    cameraPos_ = cam->object().position();
    std::vector<const PoseDriver*> drivers;
    for (SceneObject* root : scene.roots()) collect(*root, Mat4(1.f), drivers);
  }
  shadowsOn_ = cam && light->shadows && light->shadowStrength > 0.f;
  Mat4 viewProj(1.f);
  if (cam) viewProj = cam->projectionMatrix(aspect) * cam->viewMatrix();
  if (shadowsOn_) fitShadow(*light, *cam, aspect);

  // What each pass draws: the solid meshes in view, the shadow casters in the sun's view of
  // the ground on screen whose shadows can fall into view, the see-through meshes in view
  // from the back to the front.
  const Frustum view(viewProj), sunView(lightViewProj_);
  const Vec3 sun = light->sunDirection();
  std::vector<const Item*> solid, casters, seeThrough;
  for (const Item& it : items_) {
    bool transparent = it.material.transparent();
    if (shadowsOn_ && it.castShadows &&
        (!culling_ || (sunView.mayShow(it.center, it.radius) && view.mayShade(it.center, it.radius, sun))))
      casters.push_back(&it);
    if (culling_ && !view.mayShow(it.center, it.radius)) continue;
    (transparent ? seeThrough : solid).push_back(&it);
  }
  drawn_ = static_cast<int>(solid.size() + seeThrough.size());
  std::stable_sort(seeThrough.begin(), seeThrough.end(), [](const Item* a, const Item* b) { return a->distance > b->distance; });
  std::vector<Run> solidRuns, casterRuns, seeThroughRuns;
  addRuns(solid, false, solidRuns);
  addRuns(casters, false, casterRuns);
  addRuns(seeThrough, true, seeThroughRuns);

  uploadVertices();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  size_t bytes = instances_.size() * sizeof(float);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  } else if (bytes > 0) {
    // A fresh store each frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

  if (shadowsOn_) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    depth_.use();
    depth_.set("uLightViewProj", lightViewProj_);
    drawRuns(casterRuns);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width, height);
  Vec3 horizon = rgb(light->horizonColor);
  glClearColor(horizon.x, horizon.y, horizon.z, 1.f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!cam) {
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Our space is left-handed and the view flips z, which mirrors triangle winding on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  GlProgram& lit = litFor(shadowsOn_ ? shadowTaps_ : 0);
  lit.use();
  lit.set("uViewProj", viewProj);
  lit.set("uLightViewProj", lightViewProj_);
  lit.set("uCamPos", cameraPos_);
  lit.set("uSunDir", light->sunDirection());
  lit.set("uSunColor", rgb(light->sunColor) * light->sunIntensity);
  lit.set("uAmbSky", rgb(light->ambientSky));
  lit.set("uAmbGround", rgb(light->ambientGround));
  lit.set("uFogColor", horizon);
  float fogEnd = std::min(light->fogEnd, cam->farClip);
  lit.set("uFogStart", std::min(light->fogStart, fogEnd * 0.7f));
  lit.set("uFogEnd", fogEnd);
  lit.set("uShadowStrength", light->shadowStrength);
  lit.set("uShadowTexel", 1.f / static_cast<float>(shadowSize_));
  lit.set("uShadowMap", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);

  if (depthPrePass_ && !solidRuns.empty()) {
    // Depths first, colour after: the lit shading, most of a frame's cost under a software
    // renderer, then runs once per pixel for the surface that shows instead of for every
    // surface drawn over it.  Both passes draw in the same order, and where depths tie the
    // last one drawn wins in both, so the picture is the same to the pixel.
    prePass_.use();
    prePass_.set("uViewProj", viewProj);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawRuns(solidRuns);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    lit.use();
  }
  drawRuns(solidRuns);

  // Looking down, every pixel the meshes leave shows the horizon's colour the frame was
  // cleared to; the sky is drawn only when some of the view looks up.
  const Mat4 invViewProj = glm::inverse(viewProj);
  bool skyInView = false;
  for (float x : {-1.f, 1.f})
    for (float y : {-1.f, 1.f}) {
      const Vec4 a = invViewProj * Vec4(x, y, -1.f, 1.f), b = invViewProj * Vec4(x, y, 1.f, 1.f);
      // The corners' rays bound every pixel's: a ray's height varies linearly across the screen.
      skyInView = skyInView || (Vec3(b) / b.w - Vec3(a) / a.w).y > 0.f;
    }
  glDepthMask(GL_FALSE);
  if (skyInView) {
    sky_.use();
    sky_.set("uInvViewProj", invViewProj);
    sky_.set("uSky", rgb(light->skyColor));
    sky_.set("uHorizon", horizon);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    ++triangles_;
  }

  if (!seeThroughRuns.empty()) {
    glBindVertexArray(vao_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    lit.use();
    drawRuns(seeThroughRuns);
    glDisable(GL_BLEND);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace ch
