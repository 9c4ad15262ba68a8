/*
 * Lets a test build a scene from coloured meshes and a main camera, then read single pixels of the
 * drawn frame as comparable colours. Tests that open a window first use the macro to skip
 * themselves where there is no display.
 */
#pragma once
// A small scene for drawing tests: a camera above and behind the origin looking at it,
// green ground, and whatever the test adds.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "support/scenario.h"

namespace ch::test {

struct Rgb {
  int r, g, b;
};

// A DISPLAY that is set but empty counts as no display.
inline bool displayAvailable() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// GTEST_SKIP returns from the enclosing function, so this belongs in the test body itself, before
// any renderer is created.
#define CH_REQUIRE_DISPLAY()                                                             \
  if (!::ch::test::displayAvailable())                                                   \
  GTEST_SKIP() << "no DISPLAY: run the suite under xvfb-run (scripts/test.sh does)"

inline MeshRenderer* addMesh(SceneObject& o, MeshShape shape, const Vec3& size, const Color& color) {
  auto* r = o.addComponent<MeshRenderer>();
  r->shape = shape;
  r->size = size;
  r->material.color = color;
  return r;
}

inline Camera* addCamera(Scene& scene, const Vec3& position, const Vec3& lookAt) {
  Camera* cam = addMainCamera(scene, position);
  cam->object().lookAt(lookAt);
  return cam;
}

// Pixels are four bytes each, row by row: at width 320, pixel (2, 1) starts at (320 + 2) * 4 =
// 1288. The caller must keep x and y inside the frame, as nothing is checked here.
inline Rgb pixelAt(const std::vector<unsigned char>& px, int width, int x, int y) {
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {px[i], px[i + 1], px[i + 2]};
}

inline std::string describe(const Rgb& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace ch::test
