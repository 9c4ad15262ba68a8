#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/fx/effect_fixture.h"
#include "platform/fx/effect_library.h"
#include "platform/fx/particle_effect.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"

using namespace ch;

namespace {

// Writes down every particle hit it receives.
class HitProbe : public Component {
  CH_COMPONENT(HitProbe)
 public:
  struct Got {
    SceneObject* effect;
    std::string tag;
  };
  std::vector<Got> got;
  SceneObject* destroyOnHit = nullptr;  // another object this hit removes (a blow that ends a fight)
  void particleHit(SceneObject& effect) override {
    got.push_back({&effect, effect.tag()});
    if (SceneObject* o = std::exchange(destroyOnHit, nullptr)) scene().destroyObject(*o);
  }
};
CH_REGISTER_COMPONENT(HitProbe) {}

class ParticleHitTest : public EffectFixture {
 protected:
  // A 2-unit box centred `z` units ahead on the firing line, with two receivers.
  SceneObject* boxAhead(float z, int layer = 0) {
    SceneObject* box = scene.createObject("Target");
    box->setPosition(Vec3(0.f, 0.f, z));
    box->setLayer(layer);
    box->addComponent<BoxCollider>()->size = Vec3(2.f);
    box->addComponent<HitProbe>();
    box->addComponent<HitProbe>();
    return box;
  }
};

TEST_F(ParticleHitTest, BoltHitsABoxAndItsComponentsReceiveTheEffectWithItsTag) {
  scene.declareTag("crossbow");
  SceneObject* box = boxAhead(10.f);
  SceneObject* shooter = scene.createObject("Shooter");
  ParticleEffect* bolt = effectAt("bolt", Vec3(0.f), shooter);
  bolt->object().setTag("crossbow");
  bolt->object().setParent(nullptr);  // detached into the world, as a fired bolt is
  bolt->play();
  scene.runFrames(1);
  shooter->setPosition(Vec3(0.f, 0.f, -30.f));  // the shooter moving away changes nothing
  scene.run(1.0);
  for (auto* probe : box->getComponents<HitProbe>()) {
    ASSERT_EQ(probe->got.size(), 1u);
    EXPECT_EQ(probe->got[0].effect, &bolt->object());
    EXPECT_EQ(probe->got[0].tag, "crossbow");
  }
  EXPECT_EQ(bolt->particleCount(), 0);  // the bolt died where it struck
  EXPECT_EQ(bolt->hitsReported(), 1u);
}

TEST_F(ParticleHitTest, AHitHandlerRemovingAnotherStruckObjectDropsThatObjectsHit) {
  // Two bolts strike two boxes in the same frame; the first box's receiver removes the second
  // box before its hit is delivered.
  SceneObject* first = boxAhead(10.f);
  SceneObject* second = boxAhead(10.f);
  second->setPosition(Vec3(5.f, 0.f, 10.f));
  first->getComponent<HitProbe>()->destroyOnHit = second;
  ParticleEffect* a = effectAt("bolt", Vec3(0.f));
  ParticleEffect* b = effectAt("bolt", Vec3(5.f, 0.f, 0.f));
  a->play();
  b->play();
  scene.run(1.0);
  EXPECT_EQ(scene.findByName("Target"), first);
  EXPECT_EQ(first->getComponent<HitProbe>()->got.size(), 1u);
  EXPECT_EQ(a->hitsReported(), 1u);
  EXPECT_EQ(b->hitsReported(), 0u) << "the removed box's hit was not delivered";
}

TEST_F(ParticleHitTest, HitsReachOnlyActiveObjectsAndEnabledComponents) {
  SceneObject* box = boxAhead(10.f);
  auto probes = box->getComponents<HitProbe>();
  probes[1]->setEnabled(false);
  ParticleEffect* bolt = effectAt("bolt", Vec3(0.f));
  bolt->play();
  scene.run(1.0);
  EXPECT_EQ(probes[0]->got.size(), 1u);
  EXPECT_TRUE(probes[1]->got.empty());
}

TEST_F(ParticleHitTest, BouncingParticleReportsOnceAndFliesBackSlower) {
  SceneObject* box = boxAhead(10.f);
  ParticleEffect* e = effectAt("ricochet", Vec3(0.f));
  e->play();
  scene.run(0.5);  // reaches the face at z 9 after about 0.3 s
  ASSERT_EQ(e->particleCount(), 1);
  const auto& p = e->particles()[0];
  EXPECT_NEAR(p.velocity.z, -15.f, 1e-3f);  // half its speed, reflected
  EXPECT_LT(p.position.z, 9.f - 0.05f);
  for (auto* probe : box->getComponents<HitProbe>()) EXPECT_EQ(probe->got.size(), 1u);
}

struct MissCase {
  const char* name;
  const char* effect;
  int boxLayer;
};

class ParticleMisses : public ParticleHitTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(ParticleMisses, PassThroughTheBox) {
  const MissCase& c = GetParam();
  SceneObject* box = boxAhead(10.f, c.boxLayer);
  ParticleEffect* e = effectAt(c.effect, Vec3(0.f));
  e->play();
  scene.run(0.6);  // 30 units per second: well past the box
  for (auto* probe : box->getComponents<HitProbe>()) EXPECT_TRUE(probe->got.empty()) << c.name;
  ASSERT_GT(e->particleCount(), 0) << c.name;
  EXPECT_GT(e->view(0).position.z, 12.f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(ParticleEffect, ParticleMisses,
                         ::testing::Values(MissCase{"visual only", "spray", 0}, MissCase{"box on a masked-out layer", "bolt", 3}),
                         [](const auto& info) { return std::string(info.param.effect) + std::to_string(info.param.boxLayer); });

}  // namespace
