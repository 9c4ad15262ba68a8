/*
 * Constructing an Arena puts the ground, the camera with its rig and the hero into one scene; a
 * test then adds fighters to that scene and steps it frame by frame. The soldier and siege
 * builders share the same helpers for bars, coins, effects and machine bodies, and each hangs
 * those parts under the fighter as child objects. The builders run no frames themselves, so a test
 * can still change a returned fighter before it next steps the scene. The pointers handed out are
 * plain references into the scene and are of use only while the Arena lives.
 */
#pragma once
// A small battlefield built in code for the fighters' rules: flat ground with a navigation
// mesh, the main camera with its rig pointing at the hero, the hero with its health bar, and
// helpers that place enemy soldiers and siege machines with their real colliders, trigger
// volumes, agents, animation controllers, bars and coins.  Runs on a scenario of its own, with
// the real store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combattags.h"
#include "economy/coindrop.h"
#include "enemies/enemy.h"
#include "enemies/machine.h"
#include "enemies/machinepl.h"
#include "hero/cameramovement.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_effect.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/body.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/ground_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "support/scenario.h"

class Arena {
 public:
  // Must stay declared before `scene`: members are initialised in declaration order, and the
  // reference below is taken from this object.
  ch::test::Scenario run{7};
  ch::Scene& scene = run.scene();
  ch::SceneObject* cam = nullptr;
  cameramovement* rig = nullptr;
  ch::SceneObject* heroObj = nullptr;
  Player* hero = nullptr;

  Arena() {
    ch::SceneObject* ground = scene.createObject("Ground");
    ground->addComponent<ch::GroundCollider>()->size = ch::Vec2(60.f, 60.f);
    cam = &run.addMainCamera(ch::Vec3(0.f, 12.f, -10.f))->object();
    rig = cam->addComponent<cameramovement>();
    heroObj = scene.createObject("Hero");
    heroObj->setTag(combattags::Player);
    heroObj->setLayer(combatlayers::hero);
    hero = heroObj->addComponent<Player>();
    hero->hpslider = bar(*heroObj, "Hero Bar");
    auto* body = heroObj->addComponent<ch::Body>();
    body->useGravity = false;
    body->freezeRotation = true;
    body->character = true;
    // Half the height is 0.9, so a centre at 0.95 leaves the capsule's foot 0.05 above the hero's
    // origin, just clear of the ground.
    auto* capsule = heroObj->addComponent<ch::CapsuleCollider>();
    capsule->radius = 0.45f;
    capsule->height = 1.8f;
    capsule->center = ch::Vec3(0.f, 0.95f, 0.f);
    // Set last because the rig is built before the hero exists.
    rig->target = heroObj;
  }

  // A health bar: the slider's parent is what is shown and hidden; a label shows the health.
  ch::Slider* bar(ch::SceneObject& owner, const std::string& name) {
    // The slider and the label are siblings under this holder, so switching the holder hides both.
    // Callers get the slider and reach the holder through its parent.
    ch::SceneObject* b = scene.createObject(name, &owner);
    ch::Slider* s = scene.createObject("Slider", b)->addComponent<ch::Slider>();
    scene.createObject("Label", b)->addComponent<ch::TextLabel>();
    b->setActive(false);
    return s;
  }

  // `count` coin pickups, pooled (inactive) under `owner`.
  std::vector<ch::SceneObject*> coins(ch::SceneObject& owner, int count) {
    // Names restart at "Coin 0" for each owner, so a coin is told apart by its path and not by its
    // name alone. A count of zero gives an empty list.
    std::vector<ch::SceneObject*> out;
    for (int i = 0; i < count; ++i) {
      ch::SceneObject* c = scene.createObject("Coin " + std::to_string(i), &owner);
      c->setLayer(8);
      c->addComponent<coindrop>();
      c->addComponent<ch::Body>();
      c->addComponent<ch::BoxCollider>()->size = ch::Vec3(0.3f, 0.06f, 0.3f);
      c->setActive(false);
      out.push_back(c);
    }
    return out;
  }

  struct SoldierSpec {
    // Local to `parent` when one is given, otherwise a position in the scene.
    ch::Vec3 at{0.f, 0.f, 5.f};
    float hp = 3.f;
    float dmg = 2.f;
    bool crossbow = false;
    bool guard = false;
    bool horse = false;
    float sight = 4.f;  // trigger-volume radius
    int coins = 2;
    ch::SceneObject* parent = nullptr;
  };
  // Two colliders sit on the same object: the solid capsule is the soldier's body, and the sphere
  // is a trigger that only senses. The spec's values are written after the component is added, so
  // they replace the defaults of Enemy.
  Enemy* soldier(const std::string& name, const SoldierSpec& s) {
    ch::SceneObject* o = scene.createObject(name, s.parent);
    o->setTag(combattags::Enemy);
    o->setLayer(combatlayers::enemies);
    o->setLocalPosition(s.at);
    auto* anim = o->addComponent<ch::Animator>();
    anim->setController(s.crossbow ? "enemy_crossbow" : "enemy");
    o->addComponent<ch::NavAgent>()->speed = 1.f;
    auto* cap = o->addComponent<ch::CapsuleCollider>();
    cap->radius = 0.4f;
    cap->height = 1.8f;
    cap->center = ch::Vec3(0.f, 0.9f, 0.f);
    auto* sight = o->addComponent<ch::SphereCollider>();
    sight->isTrigger = true;
    sight->radius = s.sight;
    Enemy* e = o->addComponent<Enemy>();
    e->hp = s.hp;
    e->dmg = s.dmg;
    e->crossbow = s.crossbow;
    e->guard = s.guard;
    e->horse = s.horse;
    e->hpslider = bar(*o, "Bar");
    e->impact = effect(*o, "Impact", "impact", ch::Vec3(0.f, 1.f, 0.f));
    // Only a crossbow soldier gets a bolt; for the others `crossbowshoot` keeps whatever Enemy
    // starts it with. The bolt's object carries its own tag, so a hit by it can be told from
    // contact with the soldier, which is tagged as an enemy.
    if (s.crossbow) {
      e->crossbowshoot = effect(*o, "Bolt", "enemy_bolt", ch::Vec3(0.f, 1.2f, 0.5f));
      e->crossbowshoot->object().setTag(combattags::crossbow);
    }
    e->coins = coins(*o, s.coins);
    return e;
  }

  // Rolls at speed 1 and senses within a radius of 7; neither can be set by the caller.
  machine* siege(const std::string& name, const ch::Vec3& at, float hp = 4.f, float dmg = 3.f, int coinCount = 3,
                 ch::SceneObject* parent = nullptr) {
    ch::SceneObject* o = machineBody(name, combattags::machineE, combatlayers::enemies, at, 1.f, 7.f, parent);
    machine* m = o->addComponent<machine>();
    m->hp = hp;
    m->dmg = dmg;
    ch::SceneObject* crew = scene.createObject("Crew", o);
    // A second animator, apart from the one machineBody puts on the machine itself: the crew and
    // the machine run different controllers.
    m->animopt = crew->addComponent<ch::Animator>();
    m->animopt->setController("siege_crew");
    m->hpslider = bar(*o, "Bar");
    m->shootp = effect(*o, "Shot", "ballista_shot", ch::Vec3(0.f, 1.f, 1.2f));
    m->shootp->object().setTag(combattags::ballista);
    m->coins = coins(*o, coinCount);
    return m;
  }

  // A player's catapult (or ballista) with its crew's controller and bar; the agent rolls at
  // `speed` and turns at the prefab's 120 degrees a second.
  machinePL* playerSiege(const std::string& name, const ch::Vec3& at, bool catapult = true, float speed = 2.6f,
                         float sight = 6.f) {
    // No parent is passed, so `at` is a position in the scene. Unlike siege(), this sets up
    // neither a shot effect nor coins; a test that needs them must add them.
    ch::SceneObject* o = machineBody(name, combattags::machine, combatlayers::playerSide, at, speed, sight, nullptr);
    auto* m = o->addComponent<machinePL>();
    m->catapult = catapult;
    m->hp = 30.f;
    m->dmg = 4.f;
    m->hpslider = bar(*o, "Bar");
    m->animopt = scene.createObject("Crew", o)->addComponent<ch::Animator>();
    m->animopt->setController("siege_crew");
    return m;
  }

  // A siege machine's body: its controller, agent, box and trigger volume.
  ch::SceneObject* machineBody(const std::string& name, const char* tag, int layer, const ch::Vec3& at, float speed, float sight,
                               ch::SceneObject* parent) {
    // Adds no fighter component: the caller puts `machine` or `machinePL` on the returned object,
    // after the agent and colliders are in place.
    ch::SceneObject* o = scene.createObject(name, parent);
    o->setTag(tag);
    o->setLayer(layer);
    o->setLocalPosition(at);
    o->addComponent<ch::Animator>()->setController("siege_machine");
    auto* agent = o->addComponent<ch::NavAgent>();
    agent->speed = speed;
    agent->angularSpeed = 120.f;
    o->addComponent<ch::BoxCollider>()->size = ch::Vec3(1.6f, 1.2f, 2.f);
    auto* volume = o->addComponent<ch::SphereCollider>();
    volume->isTrigger = true;
    volume->radius = sight;
    return o;
  }

  // `at` is an offset from the owner, so the effect moves and turns with it.
  ch::ParticleEffect* effect(ch::SceneObject& owner, const std::string& name, const std::string& file, const ch::Vec3& at) {
    ch::SceneObject* o = scene.createObject(name, &owner);
    o->setLocalPosition(at);
    auto* e = o->addComponent<ch::ParticleEffect>();
    e->setEffect(file);
    return e;
  }

  // Reads the store, not the hero, and gives 0 when no coins have been saved.
  int coinsSaved() { return run.store().getInt("coin", 0); }
  // At 60 frames a second, the added half rounds to the nearest frame: 0.33 s is 19.8 frames and
  // runs 20, where plain truncation would run 19.
  void runSeconds(float s) { scene.runFrames(static_cast<int>(s * 60.f + 0.5f)); }
  // Steps one frame before each check, so a condition that already holds still costs a frame, and
  // on success the scene rests at the first frame where it was seen to hold. The limit is
  // truncated to whole frames: 0.33 s allows 19, and anything under one frame returns false
  // without calling `done`.
  template <class F>
  bool runUntil(F done, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.f); ++i) {
      scene.runFrames(1);
      if (done()) return true;
    }
    return false;
  }
};
