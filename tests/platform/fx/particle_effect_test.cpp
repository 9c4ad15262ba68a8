/*
 * Plays effects from the test effect files and checks how their particles move, fade, stop and
 * follow their parent. Each scene test places an effect by file name through effectAt, starts it
 * with play, advances the scene by frames or seconds, then reads counts, particles and views. The
 * parameterised suite at the end runs no scene: it loads broken files through its own
 * EffectLibrary and checks the text of the error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/fx/effect_fixture.h"
#include "platform/fx/effect_library.h"
#include "platform/fx/particle_effect.h"
#include "platform/fx/particle_system.h"

using namespace ch;

namespace {

class ParticleEffectTest : public EffectFixture {};

TEST_F(ParticleEffectTest, ParticlesFallUnderGravityAndDieAtTheEndOfTheirLifetime) {
  ParticleEffect* e = effectAt("drop", Vec3(0.f, 10.f, 0.f));
  e->play();
  scene.runFrames(1);  // emitted at the end of this step
  ASSERT_EQ(e->particleCount(), 3);
  scene.runFrames(60);  // 60 steps of 1/60 s at twice the world's gravity
  const float dt = 1.f / 60, g = 2.f * 9.81f;
  for (const auto& p : e->particles()) {
    EXPECT_NEAR(p.velocity.y, -g * 60 * dt, 1e-3f);
    // Each step raises the speed before moving the particle, so the fall is g * dt * dt * (1 + 2 +
    // ... + 60). That is 19.62 / 3600 * 1830, about 9.97, where the closed form g * t * t / 2
    // gives 9.81 and would miss the tolerance.
    EXPECT_NEAR(p.position.y, 10.f - g * dt * dt * (60 * 61 / 2), 1e-3f);  // step-wise integration
    EXPECT_NEAR(p.position.x, 0.f, 1e-6f);
  }
  scene.run(0.38);  // 1.38 s old: still alive
  EXPECT_EQ(e->particleCount(), 3);
  EXPECT_TRUE(e->isPlaying());
  scene.run(0.15);  // past 1.5 s
  EXPECT_EQ(e->particleCount(), 0);
  EXPECT_FALSE(e->isPlaying());
}

TEST_F(ParticleEffectTest, LoopingEmissionStaysWithinLimitsAndStops) {
  ParticleEffect* e = effectAt("fountain", Vec3(0.f));
  e->play();
  scene.run(3.0);
  EXPECT_TRUE(e->isEmitting());
  // Rate 30 plus 5 per pass, each living 0.5..1 s: between 15 and 35 in flight.
  EXPECT_GE(e->particleCount(), 15);
  // One above the 35 worked out above, so a count that is one over because of whole-frame steps
  // still passes.
  EXPECT_LE(e->particleCount(), 36);
  std::vector<ParticleEffect::View> views;
  e->views(views);
  ASSERT_EQ(static_cast<int>(views.size()), e->particleCount());
  // Views and particles share their order, so index i is the same particle in both.
  for (size_t i = 0; i < views.size(); ++i) {
    const auto& p = e->particles()[i];
    float t = p.age / p.lifetime;
    EXPECT_NEAR(views[i].color.w, 1.f - t, 1e-4f);  // fades out over its life
    EXPECT_NEAR(views[i].size, 0.2f * (1.f - t), 1e-4f);
    EXPECT_GT(p.velocity.z, 0.f);  // within the 20 degree cone around forward
  }
  // Stopping ends emission but leaves live particles to finish. The effect counts as playing until
  // the last one dies, and 1.1 s outlasts the longest life of 1 s.
  e->stop();
  EXPECT_FALSE(e->isEmitting());
  EXPECT_TRUE(e->isPlaying());
  scene.run(1.1);
  EXPECT_EQ(e->particleCount(), 0);
  EXPECT_FALSE(e->isPlaying());
  // A manual emit works on a stopped effect and shows in the count at once, with no frame run.
  e->emit(7);
  EXPECT_EQ(e->particleCount(), 7);
  e->clear();
  EXPECT_EQ(e->particleCount(), 0);
}

TEST_F(ParticleEffectTest, WorldSpaceParticlesStayWhenTheFirerMovesLocalOnesFollow) {
  SceneObject* firer = scene.createObject("Firer");
  ParticleEffect* world = effectAt("spray", Vec3(0.f), firer);
  ParticleEffect* local = effectAt("drift", Vec3(0.f), firer);
  world->play();
  local->play();
  scene.runFrames(1);
  std::vector<ParticleEffect::View> before, after;
  world->views(before);
  // No frame runs between the two reads, so any change in position comes from moving the parent
  // alone.
  firer->setPosition(Vec3(50.f, 0.f, 0.f));
  world->views(after);
  ASSERT_FALSE(before.empty());
  EXPECT_TRUE(vecEqual(before[0].position, after[0].position));
  EXPECT_NEAR(local->view(0).position.x, 50.f, 1e-4f);
}

struct BadEffect {
  const char* file;
  const char* mentions;
};
class EffectDefinitionErrors : public ::testing::TestWithParam<BadEffect> {};

TEST_P(EffectDefinitionErrors, FailAtLoadNamingFileAndKey) {
  EffectLibrary library;
  library.addSearchDir(CROWNHOLD_TEST_FIXTURES "/effects");
  try {
    library.get(GetParam().file);
    FAIL() << GetParam().file << " was accepted";
  } catch (const std::runtime_error& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find(std::string(GetParam().file) + ".json"), std::string::npos) << msg;
    EXPECT_NE(msg.find(GetParam().mentions), std::string::npos) << msg;
  }
}

INSTANTIATE_TEST_SUITE_P(
    ParticleEffectFiles, EffectDefinitionErrors,
    ::testing::Values(BadEffect{"bad_visual_collides", "visual-only effect cannot collide"},
                      BadEffect{"bad_lifetime", "lifetime: [min, max] with min above max"}, BadEffect{"bad_burst", "burst 0"},
                      BadEffect{"bad_shape", "type 'box'"},
                      BadEffect{"bad_max_particles", "'maxParticles' must be a whole number from 1 to 100000"},
                      BadEffect{"bad_burst_count", "burst 0: 'count' must be a whole number from 0 to 100000"},
                      BadEffect{"bad_number", "number overflow parsing '1e999'"}));

}  // namespace
