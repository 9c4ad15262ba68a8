/*
 * Checks the generated meshes by their geometry alone, with no window or drawing: winding, bounds,
 * triangle counts and covered area are worked out from the raw vertex positions. The renderer
 * tests then tie a capsule's size to the mesh it builds, the matrix that scales it and the key
 * that lets equal meshes be shared. The material tests feed JSON through the field reader and look
 * at the values or the error text that comes out.
 */
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

using namespace ch;

namespace {

struct ShapeCase {
  const char* name;
  std::function<Mesh()> build;
  Vec3 min, max;
};

}  // namespace

// Back faces are culled, so every triangle must face out of its solid, and the unit
// meshes must span exactly the box the renderer scales them by.
TEST(Mesh, EveryPrimitiveFacesOutwardAndFillsItsUnitBounds) {
  // The capsule's 3 is its height in diameters, so it spans y from -1.5 to 1.5. An undivided
  // sphere is an icosahedron whose vertices have a largest coordinate of 0.5 * 0.8507 = 0.4253.
  const ShapeCase cases[] = {
      {"box", [] { return Mesh::box(); }, Vec3(-0.5f), Vec3(0.5f)},
      {"sphere", [] { return Mesh::sphere(1); }, Vec3(-0.5f), Vec3(0.5f)},
      {"sphere0", [] { return Mesh::sphere(0); }, Vec3(-0.4253254f), Vec3(0.4253254f)},  // no vertex on an axis
      {"cylinder", [] { return Mesh::cylinder(8); }, Vec3(-0.5f), Vec3(0.5f)},
      {"cone", [] { return Mesh::cone(7); }, Vec3(-0.5f), Vec3(0.5f)},
      {"capsule", [] { return Mesh::capsule(3.f, 10); }, Vec3(-0.5f, -1.5f, -0.5f), Vec3(0.5f, 1.5f, 0.5f)},
  };
  for (const auto& c : cases) {
    Mesh m = c.build();
    ASSERT_GT(m.triangleCount(), 0u) << c.name;
    // Vertices come as plain triples without an index, and the loop below reads i + 1 and i + 2,
    // so a leftover vertex would send it past the end.
    ASSERT_EQ(m.positions.size() % 3, 0u) << c.name;
    for (size_t i = 0; i < m.positions.size(); i += 3) {
      Vec3 a = m.positions[i], b = m.positions[i + 1], cc = m.positions[i + 2];
      // The cross product follows the winding order: counter-clockwise seen from outside gives a
      // normal pointing out, hence a positive dot product with the centroid.
      Vec3 n = glm::cross(b - a, cc - a);
      Vec3 centroid = (a + b + cc) / 3.f;
      // All these solids are convex around the origin.
      EXPECT_GT(glm::dot(n, centroid), 0.f) << c.name << " triangle " << i / 3 << " faces inward";
    }
    // The ring shapes only touch their x/z extremes at vertices on the axes.
    EXPECT_NEAR(m.boundsMin().y, c.min.y, 1e-4f) << c.name;
    EXPECT_NEAR(m.boundsMax().y, c.max.y, 1e-4f) << c.name;
    EXPECT_NEAR(m.boundsMax().x, c.max.x, 1e-4f) << c.name;
    // Only a limit in z, not an exact match: a seven-sided ring with a vertex on +x has none on
    // the z axis.
    EXPECT_GE(m.boundsMin().z, c.min.z - 1e-4f) << c.name;
    EXPECT_LE(m.boundsMax().z, c.max.z + 1e-4f) << c.name;
  }
  // A flat plane has no inside, so the centroid test can't judge it; the sign of the normal's y
  // does.
  Mesh plane = Mesh::plane();
  Vec3 n = glm::cross(plane.positions[1] - plane.positions[0], plane.positions[2] - plane.positions[0]);
  EXPECT_GT(n.y, 0.f) << "the plane faces up";
}

// Each level splits every triangle into four: 20, 80, 320.
TEST(Mesh, SphereDetailSubdividesFaces) {
  EXPECT_EQ(Mesh::sphere(0).triangleCount(), 20u);
  EXPECT_EQ(Mesh::sphere(1).triangleCount(), 80u);
  EXPECT_EQ(Mesh::sphere(2).triangleCount(), 320u);
  // An edge's midpoint lies inside the sphere, so new vertices must be pushed out to the radius of
  // 0.5.
  for (const Vec3& p : Mesh::sphere(2).positions) EXPECT_NEAR(glm::length(p), 0.5f, 1e-5f);
}

TEST(Mesh, ShapeNamesRoundTripAndUnknownNamesAreRejected) {
  for (const char* n : {"box", "sphere", "cylinder", "cone", "capsule", "plane", "none"}) {
    auto s = meshShapeFromName(n);
    ASSERT_TRUE(s.has_value()) << n;
    EXPECT_STREQ(meshShapeName(*s), n);
  }
  // Names match exactly: no synonyms, and case counts.
  EXPECT_FALSE(meshShapeFromName("cube").has_value());
  EXPECT_FALSE(meshShapeFromName("Box").has_value());
}

// A capsule keeps round caps whatever its height: its unit mesh is built per height ratio,
// and only the diameter is scaled.
TEST(MeshRenderer, CapsuleMeshMatchesItsSize) {
  Scene scene;
  auto* r = scene.createObject("c")->addComponent<MeshRenderer>();
  r->shape = MeshShape::Capsule;
  r->size = Vec3(0.6f, 1.8f, 0.6f);
  // 1.8 / 0.6 = 3, so the mesh is 3 tall and 1 wide, and the matrix scales it by 0.6 to 1.8 by
  // 0.6.
  Mesh m = r->buildMesh();
  Mat4 mm = r->meshMatrix();
  Vec3 top = Vec3(mm * Vec4(m.boundsMax(), 1.f));
  Vec3 bottom = Vec3(mm * Vec4(m.boundsMin(), 1.f));
  EXPECT_NEAR(top.y - bottom.y, 1.8f, 1e-3f);
  EXPECT_NEAR(top.x - bottom.x, 0.6f, 1e-3f);
  auto* other = scene.createObject("d")->addComponent<MeshRenderer>();
  other->shape = MeshShape::Capsule;
  other->size = Vec3(1.2f, 3.6f, 1.2f);  // same proportions share the mesh
  // 3.6 / 1.2 is 3 again, so the key is equal; 2 / 1.2 is about 1.67 and needs a mesh of its own.
  EXPECT_EQ(other->meshKey(), r->meshKey());
  other->size = Vec3(1.2f, 2.f, 1.2f);
  EXPECT_NE(other->meshKey(), r->meshKey());
}

namespace {
// The scene and object exist just to give the reader a context. A FieldError passes through to the
// caller.
Material readMaterial(const nlohmann::json& j) {
  Scene scene;
  std::vector<FieldContext::Fixup> fixups;
  FieldContext ctx(scene, *scene.createObject("o"), fixups, "test");
  Material m;
  FieldTraits<Material>::read(j, m, ctx);
  return m;
}
}  // namespace

TEST(Material, ReadsColoursOpacityAndRejectsBadValues) {
  Material m = readMaterial(nlohmann::json::parse(R"({"color": "#ff8000", "opacity": 0.5, "name": "glass"})"));
  EXPECT_FLOAT_EQ(m.color.r, 1.f);
  // Hex 80 is 128, which gives 0.50196 rather than 0.5.
  EXPECT_NEAR(m.color.g, 128.f / 255.f, 1e-6f);
  EXPECT_FLOAT_EQ(m.color.b, 0.f);
  EXPECT_FLOAT_EQ(m.alpha(), 0.5f);
  EXPECT_TRUE(m.transparent());
  EXPECT_EQ(m.name, "glass");
  Material plain = readMaterial(nlohmann::json::parse("[0.2, 0.4, 0.6]"));
  EXPECT_FLOAT_EQ(plain.color.b, 0.6f);
  EXPECT_FALSE(plain.transparent());

  // Each message must quote the offending value, key or expected form, so that whoever wrote the
  // JSON can find the mistake.
  struct Bad {
    const char* json;
    const char* mentions;
  } bad[] = {{R"({"color": "#ff80"})", "#ff80"}, {R"({"color": "#gg0000"})", "#gg0000"},
             {R"({"opacity": 1.5})", "opacity"}, {R"({"colour": [1, 0, 0]})", "colour"},
             {R"([1, 0])", "[r, g, b]"},         {R"(7)", "material"}};
  for (const auto& b : bad) {
    try {
      readMaterial(nlohmann::json::parse(b.json));
      // Records the failure without leaving the loop, so the remaining inputs are still tried.
      ADD_FAILURE() << b.json << " was accepted";
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos) << e.what();
    }
  }
}

// A plane with a hole is a frame: it covers all of the unit square but the hole, and faces up.
TEST(Mesh, APlaneWithAHoleCoversOnlyTheFrame) {
  // A zero hole must give the whole square, area 1; 0.5 by 0.25 leaves 0.875, and 0.9 by 0.9
  // leaves 0.19.
  for (Vec2 hole : {Vec2(0.f), Vec2(0.5f, 0.25f), Vec2(0.9f)}) {
    const Mesh m = Mesh::plane(16, hole);
    float area = 0.f;
    for (size_t i = 0; i + 2 < m.positions.size(); i += 3) {
      const Vec3 &a = m.positions[i], &b = m.positions[i + 1], &c = m.positions[i + 2];
      const Vec3 n = glm::cross(b - a, c - a);
      EXPECT_GT(n.y, 0.f) << "faces up";
      // Half the cross product's length is the triangle's area. A gap lowers the sum and an
      // overlap raises it.
      area += 0.5f * glm::length(n);
      const Vec3 mid = (a + b + c) / 3.f;
      // The hole's y is its extent along z, as the plane lies flat.
      EXPECT_FALSE(std::abs(mid.x) < hole.x * 0.5f && std::abs(mid.z) < hole.y * 0.5f) << "a triangle over the hole";
    }
    EXPECT_NEAR(area, 1.f - hole.x * hole.y, 1e-4f) << hole.x << " x " << hole.y;
  }
}
