#pragma once
// A small scene for drawing tests: a camera above and behind the origin looking at it,
// green ground, and whatever the test adds.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/scenario.h"

namespace ch::test {

struct Rgb {
  int r, g, b;
};

inline bool displayAvailable() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

#define CH_REQUIRE_DISPLAY() \
  if (!::ch::test::displayAvailable()) GTEST_SKIP() << "no DISPLAY: run the suite under xvfb-run (scripts/test.sh does)"

inline MeshRenderer* addMesh(SceneObject& o, MeshShape shape, const Vec3& size, const Color& color) {
  auto* r = o.addComponent<MeshRenderer>();
  r->shape = shape;
  r->size = size;
  r->material.color = color;
  return r;
}

// A white image of `size` pixels, its lower left corner `position` from the canvas's.
inline Image* addHudImage(SceneObject& parent, const std::string& name, const Vec2& position, const Vec2& size) {
  SceneObject* o = parent.scene().createObject(name, &parent);
  auto* rt = o->addComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = Vec2(0.f, 0.f);
  rt->pivot = Vec2(0.f, 0.f);
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  auto* im = o->addComponent<Image>();
  im->color = Color{1.f, 1.f, 1.f, 1.f};
  return im;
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

// A scene a drawing test is run on, by name (parameterised tests).
struct SceneCase {
  std::string name;
  std::function<std::unique_ptr<Scene>()> load;

  // The scene on a `width` x `height` screen, two frames in, so that everything placed on
  // start stands where it will be drawn.
  std::unique_ptr<Scene> settledAt(int width, int height) const {
    auto scene = load();
    scene->screenWidth = width;
    scene->screenHeight = height;
    scene->runFrames(2);
    return scene;
  }
};

// A scene of depth ties (two surfaces in one plane, where the last one drawn shows; two boxes
// in one place) and a see-through sphere.
inline std::unique_ptr<Scene> tiesAndGlass() {
  auto scene = std::make_unique<Scene>();
  addCamera(*scene, Vec3(0.f, 6.f, -8.f), Vec3(0.f));
  SceneObject* ground = scene->createObject("Ground");
  addMesh(*ground, MeshShape::Plane, Vec3(20.f, 1.f, 20.f), Color{0.3f, 0.6f, 0.3f, 1.f});
  // A second plane in the very same place, drawn later: it must win every tie both ways.
  SceneObject* patch = scene->createObject("Patch");
  addMesh(*patch, MeshShape::Plane, Vec3(6.f, 1.f, 6.f), Color{0.7f, 0.2f, 0.2f, 1.f});
  SceneObject* twin = scene->createObject("Box");
  twin->setPosition(Vec3(-2.f, 0.5f, 0.f));
  addMesh(*twin, MeshShape::Box, Vec3(1.f), Color{0.2f, 0.2f, 0.8f, 1.f});
  addMesh(*twin, MeshShape::Box, Vec3(1.f), Color{0.9f, 0.9f, 0.2f, 1.f});
  SceneObject* glass = scene->createObject("Glass");
  glass->setPosition(Vec3(1.5f, 1.f, 0.f));
  MeshRenderer* g = addMesh(*glass, MeshShape::Sphere, Vec3(2.f), Color{0.8f, 0.9f, 1.f, 1.f});
  g->setTransparent(true);
  return scene;
}

// Pixels of two same-sized frames whose colours differ by more than `threshold` in a channel.
inline int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int threshold) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])) > threshold) {
        ++n;
        break;
      }
  return n;
}

}  // namespace ch::test
