// One physics step of a busy scene, our layer against plain Bullet.
//
// 500 bodies falling into a heap on the ground among 300 trigger volumes.  Our world and a
// plain Bullet world made from the same shapes, bodies and volumes (its own
// btDiscreteDynamicsWorld with default settings: no pair filter, no near-callback, no
// reports) advance side by side; each iteration times one full step of ours (synchronise,
// Bullet step, write-back, character push-out, contact and trigger reports to components)
// and one step of the plain world.  Both are rebuilt every 150 steps so the figures cover
// falling, landing and resting.  "ratio" is ours over plain.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/ground_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/plain_bullet_world.h"
#include "platform/physics/sphere_collider.h"

namespace {

std::unique_ptr<ch::Scene> buildScene() {
  auto scene = std::make_unique<ch::Scene>(3);
  ch::SceneObject* g = scene->createObject("Ground");
  g->addComponent<ch::GroundCollider>()->size = ch::Vec2(200.f, 200.f);
  for (int i = 0; i < 500; ++i) {
    ch::SceneObject* o = scene->createObject("Body" + std::to_string(i));
    o->setPosition(ch::Vec3(static_cast<float>(i % 20) * 1.1f - 11.f, 1.f + static_cast<float>(i / 100) * 1.2f,
                            static_cast<float>((i / 20) % 5) * 1.1f - 2.75f));
    if (i % 2) o->addComponent<ch::SphereCollider>()->radius = 0.5f;
    else o->addComponent<ch::BoxCollider>()->size = ch::Vec3(0.9f);
    o->addComponent<ch::Body>();
  }
  for (int i = 0; i < 300; ++i) {
    ch::SceneObject* o = scene->createObject("Volume" + std::to_string(i));
    o->setPosition(ch::Vec3(static_cast<float>(i % 30) * 0.8f - 12.f, 1.f, static_cast<float>(i / 30) * 0.8f - 4.f));
    auto* s = o->addComponent<ch::SphereCollider>();
    s->radius = 1.f;
    s->isTrigger = true;
  }
  scene->system<ch::PhysicsWorld>().synchronize();
  return scene;
}

void BM_PhysicsStepVsPlainBullet(benchmark::State& state) {
  std::unique_ptr<ch::Scene> ours;
  std::unique_ptr<ch::PlainBulletWorld> plain;
  double oursNs = 0, plainNs = 0;
  int64_t steps = 0;
  size_t pairs = 0;
  int age = 150;
  for (auto _ : state) {
    if (age == 150) {
      state.PauseTiming();
      plain.reset();
      ours = buildScene();
      plain = ours->system<ch::PhysicsWorld>().plainCopy();
      age = 0;
      state.ResumeTiming();
    }
    ++age;
    auto t0 = std::chrono::steady_clock::now();
    ours->system<ch::PhysicsWorld>().physicsStep(0.02f);
    auto t1 = std::chrono::steady_clock::now();
    plain->step(0.02f);
    auto t2 = std::chrono::steady_clock::now();
    oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    plainNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    pairs += ours->system<ch::PhysicsWorld>().pairCount();
    ++steps;
  }
  state.counters["ours_us"] = oursNs / 1000.0 / static_cast<double>(steps);
  state.counters["plain_us"] = plainNs / 1000.0 / static_cast<double>(steps);
  state.counters["ratio"] = oursNs / plainNs;
  state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(steps);
  plain.reset();  // before the world whose shapes it shares
}
BENCHMARK(BM_PhysicsStepVsPlainBullet)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
