/*
 * Runs a pooled pickup through a chain of delayed calls and a per-frame flight. releaseThree()
 * activates the objects, activation schedules explosion(), explosion() schedules absorb(), and
 * absorb() sets gopl, which lets frameStep() move the object until arrive() resets it. The local
 * pose and parent recorded in start() are what arrive() puts back.
 */
#include "economy/pickup.h"

#include "economy/resources.h"
#include "hero/player.h"
#include "platform/audio/audio_system.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/fx/particle_effect.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"

using namespace ch;

void pickup::start() {
  if (Camera* cam = scene().mainCamera()) resources = cam->object().getComponentInChildren<::resources>(true);
  fpos = object().localPosition();
  fscale = object().localScale();
  rememberRotation();
  parent = object().parent();
  rb = object().getComponent<Body>();
  Collider = object().getComponent<ch::Collider>();
  if (player) playersc = player->getComponent<Player>();
}

void pickup::onActivation() { invoke("explosion", burstDelay); }

void pickup::explosion() {
  Vec3 centre = parent ? parent->position() : object().position();
  object().setParent(nullptr, true);
  if (rb) rb->addExplosionForce(explosionForce(), centre, explosionRadius, upwardsModifier(), ForceMode::Force);
  invoke("absorb", groundTime);
}

void pickup::absorb() {
  gopl = true;
  // With the collider on and the body dynamic, physics would compete with the positions
  // frameStep() sets.
  if (Collider) Collider->setEnabled(false);
  if (rb) rb->setKinematic(true);
}

void pickup::frameStep() {
  if (!gopl || !player) return;
  // Re-read every frame, so a running hero is still reached.
  Vec3 aim = player->position() + Vec3(0.f, 1.f, 0.f);
  Vec3 p = moveTowards(object().position(), aim, flightSpeed * scene().deltaTime());
  object().setPosition(p);
  if (vecEqual(p, aim)) arrive();
}

void pickup::arrive() {
  ch::playSound(*this, "pickup");
  object().setActive(false);
  if (parent) object().setParent(parent, true);
  // Written after reparenting, because fpos and fscale are relative to the parent.
  object().setLocalPosition(fpos);
  object().setLocalScale(fscale);
  restoreRotation();
  if (Collider) Collider->setEnabled(true);
  if (rb) rb->setKinematic(false);
  gopl = false;
  addUnit();
  if (playersc && playersc->point) playersc->point->play();
}

void pickup::releaseThree(const std::vector<SceneObject*>& pool, int& index, SceneObject* target) {
  if (pool.empty()) return;
  const int size = static_cast<int>(pool.size());
  // A pool that is not a multiple of three wraps within the release instead of reading past
  // its end.
  if (index < 0 || index >= size) index = 0;
  for (int k = 0; k < 3; ++k) {
    SceneObject* o = pool[static_cast<size_t>((index + k) % size)];
    if (!o) continue;
    // Set before activation, because the first start() looks up playersc through it.
    if (auto* p = o->getComponent<pickup>()) p->player = target;
    o->setActive(true);
  }
  // With 7 pickups the starts run 0, 3, 6; the last release takes 6, 0 and 1, and the index then
  // returns to 0, not 2.
  index += 3;
  if (index >= size) index = 0;
}
