/*
 * Renders a scene with OpenGL by flattening its object tree into a list of draw items and running
 * several passes over that list. paint picks the lighting and camera, collect fills items_ with
 * posed world matrices and cached GPU meshes, and shadowPass renders the sun's depth map and
 * leaves lightViewProj_ for the lit shader. Solid items are then drawn, by default after a
 * depth-only pass, and see-through ones are blended last. The passes depend on the GL state set by
 * those before them, so their order matters.
 */
#include "platform/render/scene_painter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/render/draw_pose.h"
#include "platform/render/gl_api.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/pose_driver.h"

namespace ch {

namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec4 vLight;
invariant gl_Position;  // the depth pre-pass must meet exactly these depths
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vLight = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

// Flat shading: the face normal comes from the plane of the triangle.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vLight;
uniform vec4 uColor;
uniform float uEmission;
uniform int uReceive;
uniform int uShadows;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 frag;
float sunVisible(float ndl) {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0008 + 0.002 * (1.0 - ndl);
  float r = uShadowTexel * 0.75;
  float s = texture(uShadowMap, vec3(p.xy + vec2(-r, -r), p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(r, -r), p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(-r, r), p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(r, r), p.z - bias));
  return s * 0.25;
}
void main() {
  vec3 n = cross(dFdx(vWorld), dFdy(vWorld));
  float len = length(n);
  n = len > 1e-12 ? n / len : vec3(0.0, 1.0, 0.0);
  vec3 toCam = uCamPos - vWorld;
  if (dot(n, toCam) < 0.0) n = -n;
  float ndl = max(dot(n, -uSunDir), 0.0);
  float sun = ndl;
  if (uShadows == 1 && uReceive == 1 && ndl > 0.0) sun *= mix(1.0, sunVisible(ndl), uShadowStrength);
  vec3 ambient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
  vec3 c = uColor.rgb * (ambient + uSunColor * sun);
  c = mix(c, uColor.rgb, uEmission);
  float fog = smoothstep(uFogStart, uFogEnd, length(toCam));
  frag = vec4(mix(c, uFogColor, fog), uColor.a);
}
)";

// The depth pre-pass: the same transform as the lit pass, so its depths are the same to the bit.
const char* kPrePassVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  gl_Position = uViewProj * w;
}
)";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// Empty because the rasterizer writes depth by itself; the shadow pass and the depth pre-pass both
// use it.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// A triangle over the whole screen at the far plane; only pixels nothing covered get sky.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes to get its view direction. The blend reaches
// full sky colour at d.y = 0.5, 30 degrees up, and the square root speeds it up near the horizon:
// d.y = 0.125 gives t = 0.25 and an even mix.
const char* kSkyFragment = R"(#version 330 core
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

Vec3 rgb(const Color& c) { return Vec3(c.r, c.g, c.b); }

}  // namespace

ScenePainter::~ScenePainter() { release(); }

// Deletes GL objects, so after init the context must still be current when the painter is
// destroyed. ready_ makes it a no-op before init.
void ScenePainter::release() {
  if (!ready_) return;
  for (auto& [key, m] : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteVertexArrays(1, &m.vao);
  }
  meshes_.clear();
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
  ready_ = false;
}

void ScenePainter::init() {
  lit_.build("lit", kLitVertex, kLitFragment);
  depth_.build("shadow depth", kDepthVertex, kDepthFragment);
  prePass_.build("depth pre-pass", kPrePassVertex, kDepthFragment);
  sky_.build("sky", kSkyVertex, kSkyFragment);
  glGenVertexArrays(1, &emptyVao_);

  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  // The null pointer only reserves storage; shadowPass clears and fills it before a lit pass reads
  // it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // sampler2DShadow needs compare mode: a lookup returns how far the given depth passes the test
  // against the stored one, not the depth itself. With GL_LEQUAL, a point no farther from the sun
  // than the stored surface counts as lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // There is no colour attachment, so colour drawing and reading are turned off; otherwise GL 3.3
  // would treat the framebuffer as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ready_ = true;
}

// Uploads a mesh the first time its key is seen and shares it between renderers with the same key.
// Items keep pointers to the returned entry, which works because unordered_map does not move its
// elements when it grows. Anything that changes the built mesh must therefore also change meshKey.
const ScenePainter::GpuMesh& ScenePainter::meshFor(const MeshRenderer& r) {
  std::string key = r.meshKey();
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  Mesh mesh = r.buildMesh();
  GpuMesh g;
  g.vertices = static_cast<int>(mesh.positions.size());
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.positions.size() * sizeof(Vec3)), mesh.positions.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // Attribute 0 matches aPos in the vertex shaders. Positions are the only vertex data, since the
  // lit shader derives normals from the triangle itself.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBindVertexArray(0);
  return meshes_.emplace(key, g).first->second;
}

// Walks the tree depth first, carrying the parent's world matrix down and using drivers as a
// stack. An inactive object ends the walk for its whole subtree.
void ScenePainter::collect(SceneObject& o, const Mat4& parent, std::vector<const PoseDriver*>& drivers) {
  if (!o.activeInHierarchy()) return;
  const DrawPose* pose = nullptr;
  // The driver pushed last is asked first and the first pose found wins, so poses from different
  // drivers are not combined for one object.
  for (auto it = drivers.rbegin(); it != drivers.rend() && !pose; ++it) pose = (*it)->poseOf(o);
  Mat4 world = parent * posedLocalMatrix(o.localPosition(), o.localRotation(), o.localScale(), pose);
  size_t pushed = 0;
  for (auto& c : o.components()) {
    if (auto* r = componentCast<const MeshRenderer>(c.get())) {
      if (!r->isActiveAndEnabled() || r->shape == MeshShape::None) continue;
      Material m = r->drawnMaterial();
      // A fully faded mesh is dropped here, so it casts no shadow and is not counted as drawn.
      if (m.alpha() <= 0.f) continue;
      Mat4 model = world * r->meshMatrix();
      // The distance is measured to the mesh's origin, the translation column of its matrix, not
      // to its nearest surface; the see-through sort relies on it.
      items_.push_back({&meshFor(*r), model, m, r->castShadows, r->receiveShadows, distance(Vec3(model[3]), cameraPos_)});
    } else if (auto* d = componentCast<const PoseDriver>(c.get())) {
      if (d->isActiveAndEnabled()) {
        drivers.push_back(d);
        ++pushed;
      }
    }
  }
  for (SceneObject* child : o.children()) collect(*child, world, drivers);
  // Pops the drivers this object pushed, so they apply to its subtree but not to its siblings.
  drivers.resize(drivers.size() - pushed);
}

void ScenePainter::shadowPass(const Lighting& light, const Camera& cam, float aspect) {
  // Fit the sun's view around the ground the camera looks at.
  const SceneObject& co = cam.object();
  Vec3 p = co.position();
  Vec3 f = co.forward();
  float reach = std::max(light.shadowDistance, 5.f);
  // Follows the view ray down to the plane y = 0: from height 10 with f.y = -0.5 it lands 20 units
  // ahead, capped at reach. A level or upward view has no useful hit, so half of reach is used
  // instead.
  Vec3 focus = f.y < -0.05f ? p + f * std::min(-p.y / f.y, reach) : p + f * (reach * 0.5f);
  float radius = 5.f;
  // Half height and half width of the view at distance 1; a 60 degree field of view gives ty of
  // about 0.577.
  float ty = std::tan(glm::radians(cam.fieldOfView) * 0.5f), tx = ty * aspect;
  for (int i = 0; i < 4; ++i) {
    // The two low bits of i choose the sign of x and y, which covers the four corners of the view.
    // Each corner ray is followed to the ground, or to reach, and the radius grows to include that
    // point.
    Vec3 local((i & 1) ? tx : -tx, (i & 2) ? ty : -ty, 1.f);
    Vec3 d = normalized(co.rotation() * local);
    float t = d.y < -0.02f ? std::min(-p.y / d.y, reach) : reach;
    radius = std::max(radius, distance(p + d * t, focus));
  }
  // Capping the radius keeps shadow texels from growing too coarse; reach is at least 5, so the
  // radius ends between 5 and reach.
  radius = std::min(radius, reach);
  Vec3 sun = light.sunDirection();
  // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical sun
  // uses forward.
  Vec3 up = std::abs(sun.y) > 0.99f ? vec3::forward : vec3::up;
  // The eye sits radius + 60 towards the sun, leaving room for tall casters outside the fitted
  // circle. With the far plane at 2 * radius + 160, depth extends radius + 100 past the focus.
  Mat4 view = glm::lookAt(focus - sun * (radius + 60.f), focus, up);
  // Snap to whole texels so shadows do not crawl as the camera moves.
  float texel = 2.f * radius / static_cast<float>(shadowSize_);
  Vec4 origin = view * Vec4(0.f, 0.f, 0.f, 1.f);
  // Shifts the view so the world origin falls on a texel boundary. With a texel of 0.5 and
  // origin.x = 3.2, the nearest boundary is 3.0 and the shift is -0.2.
  Vec2 snap(std::round(origin.x / texel) * texel - origin.x, std::round(origin.y / texel) * texel - origin.y);
  view = glm::translate(Mat4(1.f), Vec3(snap, 0.f)) * view;
  Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 1.f, 2.f * radius + 160.f);
  lightViewProj_ = proj * view;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // glClear obeys the depth mask, so writes must be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Without culling, both sides of a surface cast shadows, including open shapes such as a plane.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the sun so lit surfaces do not shadow themselves;
  // this adds to the bias in the lit shader.
  glPolygonOffset(1.5f, 3.f);
  depth_.use();
  depth_.set("uLightViewProj", lightViewProj_);
  for (const Item& it : items_) {
    // See-through meshes cast no shadow, whatever their castShadows says.
    if (!it.castShadows || it.material.transparent()) continue;
    depth_.set("uModel", it.model);
    glBindVertexArray(it.mesh->vao);
    glDrawArrays(GL_TRIANGLES, 0, it.mesh->vertices);
  }
  // Left on, the offset would also shift the depths of the main passes.
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void ScenePainter::paint(Scene& scene, int width, int height) {
  if (!ready_) init();
  GLint target = 0;
  // shadowPass binds its own framebuffer, so the one bound here is noted and bound again before
  // the picture is drawn.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  static const Lighting defaults;
  const Lighting* light = &defaults;
  scene.forEachObject([&](SceneObject& o) {
    // The first active Lighting found wins; without one the static defaults light the scene.
    if (light == &defaults && o.activeInHierarchy())
      if (auto* l = o.getComponent<Lighting>(); l && l->isActiveAndEnabled()) light = l;
  });
  Camera* cam = scene.mainCamera();
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;

  items_.clear();
  drawn_ = 0;
  if (cam) {
    cameraPos_ = cam->object().position();
    std::vector<const PoseDriver*> drivers;
    for (SceneObject* root : scene.roots()) collect(*root, Mat4(1.f), drivers);
  }
  shadowsOn_ = cam && light->shadows && light->shadowStrength > 0.f;
  if (shadowsOn_) shadowPass(*light, *cam, aspect);

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width, height);
  Vec3 horizon = rgb(light->horizonColor);
  glClearColor(horizon.x, horizon.y, horizon.z, 1.f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Without a camera the picture is just the horizon colour, and drawn_ stays 0.
  if (!cam) return;

  Mat4 viewProj = cam->projectionMatrix(aspect) * cam->viewMatrix();
  glEnable(GL_DEPTH_TEST);
  // GL_LEQUAL rather than GL_LESS, because after the pre-pass the visible surface meets exactly
  // its own depth and must still pass.
  glDepthFunc(GL_LEQUAL);
  // Our space is left-handed and the view flips z, which mirrors triangle winding on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  lit_.use();
  lit_.set("uViewProj", viewProj);
  // With shadows off this matrix may be left from an earlier frame; uShadows = 0 keeps the shader
  // from using it.
  lit_.set("uLightViewProj", lightViewProj_);
  lit_.set("uCamPos", cameraPos_);
  lit_.set("uSunDir", light->sunDirection());
  lit_.set("uSunColor", rgb(light->sunColor) * light->sunIntensity);
  lit_.set("uAmbSky", rgb(light->ambientSky));
  lit_.set("uAmbGround", rgb(light->ambientGround));
  lit_.set("uFogColor", horizon);
  // Haze is complete by the far plane at the latest, so meshes do not pop out where the camera
  // cuts them off. Capping the start at 70% of a positive end, 70 for an end of 100, keeps it
  // below the end, as smoothstep requires.
  float fogEnd = std::min(light->fogEnd, cam->farClip);
  lit_.set("uFogStart", std::min(light->fogStart, fogEnd * 0.7f));
  lit_.set("uFogEnd", fogEnd);
  lit_.set("uShadows", shadowsOn_ ? 1 : 0);
  lit_.set("uShadowStrength", light->shadowStrength);
  lit_.set("uShadowTexel", 1.f / static_cast<float>(shadowSize_));
  lit_.set("uShadowMap", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);

  auto drawItem = [&](const Item& it) {
    lit_.set("uModel", it.model);
    const Color& c = it.material.color;
    lit_.set("uColor", Vec4(c.r, c.g, c.b, it.material.alpha()));
    lit_.set("uEmission", it.material.emission);
    lit_.set("uReceive", it.receiveShadows ? 1 : 0);
    glBindVertexArray(it.mesh->vao);
    glDrawArrays(GL_TRIANGLES, 0, it.mesh->vertices);
    ++drawn_;
  };
  // Holds pointers into items_, so items_ must not change until these have been drawn.
  std::vector<const Item*> seeThrough;
  for (const Item& it : items_)
    if (it.material.transparent()) seeThrough.push_back(&it);
  if (depthPrePass_) {
    // Depths first, colour after: the lit shading, most of a frame's cost under a software
    // renderer, then runs once per pixel for the surface that shows instead of for every
    // surface drawn over it.  Where depths tie the last one drawn wins in both passes, so
    // the picture is the same to the pixel.
    prePass_.use();
    prePass_.set("uViewProj", viewProj);
    // Only depth is wanted here, so the colour cleared above stays untouched.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (const Item& it : items_) {
      if (it.material.transparent()) continue;
      prePass_.set("uModel", it.model);
      glBindVertexArray(it.mesh->vao);
      glDrawArrays(GL_TRIANGLES, 0, it.mesh->vertices);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The solid depths are final now, so the lit pass only tests against them.
    glDepthMask(GL_FALSE);
    lit_.use();
  }
  for (const Item& it : items_)
    if (!it.material.transparent()) drawItem(it);

  sky_.use();
  sky_.set("uInvViewProj", glm::inverse(viewProj));
  sky_.set("uSky", rgb(light->skyColor));
  sky_.set("uHorizon", horizon);
  // A core profile needs a vertex array bound for any draw, even though this shader builds its
  // positions from gl_VertexID alone.
  glBindVertexArray(emptyVao_);
  // Depth writes stay off through the see-through meshes too, so one of them never hides another
  // by depth.
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, 3);

  if (!seeThrough.empty()) {
    // Blending needs the farthest first. The stable sort keeps meshes at equal distance in
    // collection order, so their order does not change between frames of an unchanged scene.
    std::stable_sort(seeThrough.begin(), seeThrough.end(), [](const Item* a, const Item* b) { return a->distance > b->distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    lit_.use();
    for (const Item* it : seeThrough) drawItem(*it);
    glDisable(GL_BLEND);
  }
  // Puts depth writes back on and turns off culling and depth testing, so later drawing does not
  // inherit them.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace ch
