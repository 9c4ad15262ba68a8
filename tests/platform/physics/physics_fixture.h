#pragma once
// A small world built in code on a scenario of the engine layer alone, stepped at the fixed
// step, with a recorder that logs every contact and trigger report with the physics step it
// came in, so tests read as a story in time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/ground_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "support/scenario.h"

// One report as a component received it.
struct Heard {
  uint64_t step;
  std::string kind;  // "begin", "during", "end", "enter", "inside", "leave"
  std::string self;
  std::string other;
  bool otherIsTrigger;
  ch::Vec3 point;
  ch::Vec3 normal;
};

// Logs every report into a shared list; optionally deactivates (or destroys) something on the first one.
class ContactRecorder : public ch::Component {
  CH_COMPONENT(ContactRecorder)
 public:
  std::vector<Heard>* log = nullptr;
  bool deactivateOtherOnFirst = false;
  bool deactivateSelfOnFirst = false;
  bool destroyOtherOnFirst = false;

  void contactBegin(const ch::ContactInfo& i) override { note("begin", i); }
  void duringContact(const ch::ContactInfo& i) override { note("during", i); }
  void contactEnd(const ch::ContactInfo& i) override { note("end", i); }
  void triggerEnter(const ch::ContactInfo& i) override { note("enter", i); }
  void triggerInside(const ch::ContactInfo& i) override { note("inside", i); }
  void triggerLeave(const ch::ContactInfo& i) override { note("leave", i); }

 private:
  void note(const char* kind, const ch::ContactInfo& i);
  bool acted_ = false;
};

// Moves its object by `perStep` in every physics step (an object carried by game code).
class Carrier : public ch::Component {
  CH_COMPONENT(Carrier)
 public:
  ch::Vec3 perStep{0.f};
  void physicsStep() override { object().setPosition(object().position() + perStep); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  ch::test::Scenario run{ch::test::Scenario::Options{7, {}, true}};
  ch::Scene& scene = run.scene();
  std::vector<Heard> heard;

  ch::PhysicsWorld& world() { return scene.system<ch::PhysicsWorld>(); }
  ch::SceneObject* make(const std::string& name, const ch::Vec3& at) {
    ch::SceneObject* o = scene.createObject(name);
    o->setPosition(at);
    return o;
  }
  ContactRecorder* record(ch::SceneObject* o) {
    auto* r = o->addComponent<ContactRecorder>();
    r->log = &heard;
    return r;
  }
  ch::SceneObject* ground(float y = 0.f) {
    ch::SceneObject* g = make("Ground", ch::Vec3(0, y, 0));
    g->addComponent<ch::GroundCollider>()->size = ch::Vec2(100.f, 100.f);
    return g;
  }
  // Runs frames until the world has made `n` more physics steps.
  void steps(uint64_t n) { run.physicsSteps(n); }
  std::vector<Heard> heardBy(const std::string& self) const {
    std::vector<Heard> out;
    for (const Heard& h : heard)
      if (h.self == self) out.push_back(h);
    return out;
  }
};
