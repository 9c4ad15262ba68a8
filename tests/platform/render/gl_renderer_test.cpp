#include "platform/render/gl_renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/render/lighting.h"
#include "platform/render/render_fixture.h"

using namespace ch;
using namespace ch::test;

namespace {

constexpr int kW = 320, kH = 240;

struct BoxScene {
  Scene scene;
  Camera* camera = nullptr;
  SceneObject* box = nullptr;
  BoxScene() {
    camera = addCamera(scene, Vec3(0.f, 5.f, -7.f), Vec3(0.f, 0.5f, 0.f));
    SceneObject* ground = scene.createObject("Ground");
    addMesh(*ground, MeshShape::Plane, Vec3(60.f, 0.f, 60.f), Color{0.35f, 0.75f, 0.3f, 1.f});
    box = scene.createObject("Box");
    box->setPosition(Vec3(0.f, 0.5f, 0.f));
    addMesh(*box, MeshShape::Box, Vec3(1.f), Color{0.9f, 0.1f, 0.1f, 1.f});
  }
};

bool reddish(const Rgb& c) { return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool greenish(const Rgb& c) { return c.g > 60 && c.g > c.r + 20 && c.g > c.b + 20; }

}  // namespace

TEST(GlRenderer, RedBoxOnGreenGroundWhereTheCameraProjectsIt) {
  CH_REQUIRE_DISPLAY();
  BoxScene s;
  GlRenderer r;
  r.create(kW, kH, "test", false);
  r.draw(s.scene);
  EXPECT_EQ(s.scene.screenWidth, kW);
  EXPECT_EQ(s.scene.screenHeight, kH);
  auto px = r.readPixels();
  // Points on the box: its centre, the top face's centre, the middle of the face towards the camera.
  for (Vec3 p : {Vec3(0.f, 0.5f, 0.f), Vec3(0.f, 1.f, 0.f), Vec3(0.f, 0.5f, -0.5f), Vec3(0.35f, 0.9f, -0.45f)}) {
    Vec3 sp = s.camera->worldToScreenPoint(p, kW, kH);
    Rgb c = pixelAt(px, kW, static_cast<int>(sp.x), static_cast<int>(sp.y));
    EXPECT_TRUE(reddish(c)) << "box point " << p.x << "," << p.y << "," << p.z << " at pixel " << sp.x << "," << sp.y << " is "
                            << describe(c);
  }
  // Ground around it, on every side (one of them in the box's shadow).
  for (Vec3 p :
       {Vec3(2.5f, 0.f, 0.f), Vec3(-2.5f, 0.f, 0.f), Vec3(0.f, 0.f, 2.5f), Vec3(0.f, 0.f, -2.f), Vec3(1.2f, 0.f, 1.2f)}) {
    Vec3 sp = s.camera->worldToScreenPoint(p, kW, kH);
    Rgb c = pixelAt(px, kW, static_cast<int>(sp.x), static_cast<int>(sp.y));
    EXPECT_TRUE(greenish(c)) << "ground point " << p.x << "," << p.z << " at pixel " << sp.x << "," << sp.y << " is "
                             << describe(c);
  }
}

TEST(GlRenderer, SunShadowDarkensTheGroundBehindTheBox) {
  CH_REQUIRE_DISPLAY();
  BoxScene s;
  SceneObject* sun = s.scene.createObject("Sun");
  auto* light = sun->addComponent<Lighting>();
  light->sunAngles = Vec3(45.f, 90.f, 0.f);  // travelling down and to the right (+x)
  light->shadowStrength = 0.8f;
  // A taller box so its shadow reaches well past its foot.
  s.box->setLocalScale(Vec3(1.f, 2.f, 1.f));
  s.box->setPosition(Vec3(0.f, 1.f, 0.f));
  GlRenderer r;
  r.create(kW, kH, "test", false);
  r.draw(s.scene);
  auto px = r.readPixels();
  auto at = [&](const Vec3& p) {
    Vec3 sp = s.camera->worldToScreenPoint(p, kW, kH);
    return pixelAt(px, kW, static_cast<int>(sp.x), static_cast<int>(sp.y));
  };
  Rgb shaded = at(Vec3(1.4f, 0.f, 0.f));  // beside the box, away from the sun
  Rgb lit = at(Vec3(-2.f, 0.f, 0.f));
  EXPECT_TRUE(greenish(lit)) << describe(lit);
  EXPECT_LT(shaded.g, lit.g - 25) << "shadow " << describe(shaded) << " sunlit " << describe(lit);
  // Switched off, the same spot is as bright as open ground.
  light->shadows = false;
  r.draw(s.scene);
  px = r.readPixels();
  Rgb unshaded = at(Vec3(1.4f, 0.f, 0.f));
  EXPECT_NEAR(unshaded.g, lit.g, 6) << describe(unshaded) << " vs " << describe(lit);
}

// What is not shown casts no shadow: an inactive object (or one under an inactive parent), a
// switched-off renderer, a fully faded material.  Only the shown box darkens the ground.
TEST(GlRenderer, NothingThatIsNotShownCastsAShadow) {
  CH_REQUIRE_DISPLAY();
  struct Case {
    const char* name;
    std::function<void(SceneObject&, MeshRenderer&)> hide;
  };
  const Case cases[] = {
      {"shown", [](SceneObject&, MeshRenderer&) {}},
      {"inactive", [](SceneObject& o, MeshRenderer&) { o.setActive(false); }},
      {"under an inactive parent", [](SceneObject& o, MeshRenderer&) { o.parent()->setActive(false); }},
      {"renderer off", [](SceneObject&, MeshRenderer& m) { m.setEnabled(false); }},
      {"faded out", [](SceneObject&, MeshRenderer& m) { m.material.opacity = 0.f; }},
  };
  for (const Case& c : cases) {
    BoxScene s;
    SceneObject* sun = s.scene.createObject("Sun");
    auto* light = sun->addComponent<Lighting>();
    light->sunAngles = Vec3(45.f, 90.f, 0.f);
    light->shadowStrength = 0.8f;
    s.box->setActive(false);
    // A tall post off to the side, in a holder, whose shadow falls on open ground in view.
    SceneObject* holder = s.scene.createObject("Holder");
    SceneObject* post = s.scene.createObject("Post", holder);
    post->setPosition(Vec3(-1.f, 1.5f, 0.f));
    MeshRenderer* m = addMesh(*post, MeshShape::Box, Vec3(0.6f, 3.f, 0.6f), Color{0.8f, 0.8f, 0.8f, 1.f});
    c.hide(*post, *m);
    GlRenderer r;
    r.create(kW, kH, "test", false);
    r.draw(s.scene);
    const auto px = r.readPixels();
    auto at = [&](const Vec3& p) {
      Vec3 sp = s.camera->worldToScreenPoint(p, kW, kH);
      return pixelAt(px, kW, static_cast<int>(sp.x), static_cast<int>(sp.y));
    };
    const Rgb behind = at(Vec3(0.4f, 0.f, 0.f)), open = at(Vec3(-3.5f, 0.f, 1.5f));
    if (std::string(c.name) == "shown") EXPECT_LT(behind.g, open.g - 25) << c.name << ": " << describe(behind);
    else EXPECT_NEAR(behind.g, open.g, 6) << c.name << ": " << describe(behind) << " vs " << describe(open);
  }
}

TEST(GlRenderer, FacesTurnedAwayFromTheCameraAreNotDrawn) {
  CH_REQUIRE_DISPLAY();
  // From inside a closed box every face points away, so the camera sees the sky through it.
  BoxScene s;
  SceneObject* shell = s.scene.createObject("Shell");
  shell->setPosition(s.camera->object().position());
  addMesh(*shell, MeshShape::Box, Vec3(3.f), Color{0.1f, 0.1f, 0.9f, 1.f});
  GlRenderer r;
  r.create(kW, kH, "test", false);
  r.draw(s.scene);
  auto px = r.readPixels();
  Vec3 sp = s.camera->worldToScreenPoint(Vec3(0.f, 0.5f, 0.f), kW, kH);
  EXPECT_TRUE(reddish(pixelAt(px, kW, static_cast<int>(sp.x), static_cast<int>(sp.y))));
}

TEST(GlRenderer, SeeThroughMaterialShowsWhatIsBehind) {
  CH_REQUIRE_DISPLAY();
  BoxScene s;
  // A white wall between the camera and the box.
  SceneObject* wall = s.scene.createObject("Wall");
  wall->setPosition(Vec3(0.f, 1.f, -2.5f));
  auto* wr = addMesh(*wall, MeshShape::Box, Vec3(4.f, 4.f, 0.2f), Color{0.95f, 0.95f, 0.95f, 1.f});
  GlRenderer r;
  r.create(kW, kH, "test", false);
  Vec3 sp = s.camera->worldToScreenPoint(Vec3(0.f, 0.5f, 0.f), kW, kH);
  r.draw(s.scene);
  Rgb solid = pixelAt(r.readPixels(), kW, static_cast<int>(sp.x), static_cast<int>(sp.y));
  EXPECT_FALSE(reddish(solid)) << describe(solid);
  wr->setTransparent(true);
  r.draw(s.scene);
  Rgb faded = pixelAt(r.readPixels(), kW, static_cast<int>(sp.x), static_cast<int>(sp.y));
  EXPECT_GT(faded.r, faded.g + 60) << describe(faded);
  // And back: the material itself was never changed.
  wr->setTransparent(false);
  EXPECT_FALSE(wr->drawnMaterial().transparent());
}

TEST(GlRenderer, ScreenshotWritesAPngOfTheFrame) {
  CH_REQUIRE_DISPLAY();
  BoxScene s;
  GlRenderer r;
  r.create(kW, kH, "test", false);
  auto file = std::filesystem::temp_directory_path() / "crownhold_render_test.png";
  std::filesystem::remove(file);
  EXPECT_THROW(r.screenshot(file.string()), std::runtime_error);  // nothing drawn yet
  r.draw(s.scene);
  r.screenshot(file.string());
  std::ifstream in(file, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  // Width and height sit in the IHDR chunk, big-endian.
  in.seekg(16);
  unsigned char wh[8] = {};
  in.read(reinterpret_cast<char*>(wh), 8);
  EXPECT_EQ((wh[2] << 8) | wh[3], kW);
  EXPECT_EQ((wh[6] << 8) | wh[7], kH);
  std::filesystem::remove(file);
  EXPECT_THROW(r.screenshot("/nonexistent-dir/x.png"), std::runtime_error);
}
