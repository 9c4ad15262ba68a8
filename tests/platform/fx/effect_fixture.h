#pragma once
// A scene with the test effect files on the search path, and effects placed in it by name.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene.h"
#include "platform/fx/effect_library.h"
#include "platform/fx/particle_effect.h"
#include "support/scenario.h"

class EffectFixture : public ::testing::Test {
 protected:
  void SetUp() override { run.runtime().service<ch::EffectLibrary>().addSearchDir(CROWNHOLD_TEST_FIXTURES "/effects"); }

  ch::ParticleEffect* effectAt(const std::string& file, const ch::Vec3& at, ch::SceneObject* parent = nullptr) {
    ch::SceneObject* o = scene.createObject(file, parent);
    o->setPosition(at);
    auto* e = o->addComponent<ch::ParticleEffect>();
    e->setEffect(file);
    return e;
  }
  ch::test::Scenario run{ch::test::Scenario::Options{1, {}, true}};
  ch::Scene& scene = run.scene();
};
