// The gallery scene and the model prefabs the game builds on: each loads, and each draws
// where it stands.
#include <gtest/gtest.h>

#include "platform/assets/scene_loader.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/pose_driver.h"
#include "platform/render/render_fixture.h"
#include "support/scenario.h"

using namespace ch;
using namespace ch::test;

TEST(Gallery, EveryModelPrefabLoadsWithMeshes) {
  for (const char* name :
       {"hero", "hero_mounted", "soldier", "enemy", "siege_machine", "tree", "rock", "house", "tower", "pad"}) {
    Scene scene{1, ch::test::makeRuntime()};
    SceneObject& o = SceneLoader::instantiate(scene, name);
    std::vector<MeshRenderer*> meshes;
    o.getComponentsInChildren<MeshRenderer>(meshes);
    EXPECT_GE(meshes.size(), 3u) << name;
  }
}

TEST(Gallery, EveryModelInTheGalleryIsDrawnWhereItStands) {
  CH_REQUIRE_DISPLAY();
  auto scene = SceneLoader::load("scenes/gallery.json", ch::test::makeRuntime());
  constexpr int kW = 640, kH = 360;
  GlRenderer r;
  r.create(kW, kH, "test", false);
  scene->step(1.0 / 60);
  Camera* cam = scene->mainCamera();
  ASSERT_NE(cam, nullptr);
  SceneObject* models = scene->findPath("Models");
  ASSERT_NE(models, nullptr);
  ASSERT_GE(models->childCount(), 10);
  for (SceneObject* m : models->children()) {
    // Its pixels with and without it, up its height: a model that draws changes some of
    // them (another model or a label may hide a few).
    std::vector<Vec3> points;
    for (float up : {0.3f, 0.9f, 1.6f, 2.4f}) {
      Vec3 p = cam->worldToScreenPoint(m->position() + Vec3(0.f, up, 0.f), kW, kH);
      ASSERT_TRUE(p.z > 0.f && p.x >= 0.f && p.y >= 0.f && p.x < kW && p.y < kH) << m->name() << " is off screen";
      points.push_back(p);
    }
    r.draw(*scene);
    auto with = r.readPixels();
    m->setActive(false);
    r.draw(*scene);
    auto without = r.readPixels();
    m->setActive(true);
    int changed = 0;
    for (const Vec3& p : points) {
      Rgb a = pixelAt(with, kW, static_cast<int>(p.x), static_cast<int>(p.y));
      Rgb b = pixelAt(without, kW, static_cast<int>(p.x), static_cast<int>(p.y));
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) ++changed;
    }
    EXPECT_GE(changed, 1) << m->name() << " left no mark on the frame";
  }
}
