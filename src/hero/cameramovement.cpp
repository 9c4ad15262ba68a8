/*
 * Keeps the camera at a set offset from the hero's current body, walking or mounted, and turns to
 * other things for a while when asked. The physics step asks goal for a place and a rate and
 * glides there; the frame step looks along the line from camera to hero and makes what stands in
 * between see-through. The target, show and showobj fields steer both paths, and swapTo changes
 * the body for the camera, riders and joystick together.
 */
#include "hero/cameramovement.h"

#include <algorithm>

#include "game_rules.h"
#include "hero/joystickmovement.h"
#include "hero/player.h"
#include "kingdom/kingdom.h"
#include "platform/core/fields.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "startup/changemat.h"

using namespace ch;

CH_REGISTER_COMPONENT(cameramovement) {
  t.field("offset", &cameramovement::offset, rules::place());
  t.field("referenceAspect", &cameramovement::referenceAspect, above(0));
  t.field("target", &cameramovement::target);
  t.field("player", &cameramovement::player);
  t.field("horse", &cameramovement::horse);
  t.field("riders", &cameramovement::riders, rules::items());
  t.field("joystickmovement", &cameramovement::joystickmovement);
  t.field("showobj", &cameramovement::showobj);
  t.field("shiftobj", &cameramovement::shiftobj);
  t.method("onhorse", &cameramovement::onhorse);
  t.method("onfoot", &cameramovement::onfoot);
  t.method("onshow", &cameramovement::onshow);
  t.method("onshow1", &cameramovement::onshow1);
  t.method("onshowguide", &cameramovement::onshowguide);
  t.method("offshow", &cameramovement::offshow);
  t.method("mergeload", &cameramovement::mergeload);
}

void cameramovement::onActivation() {
  // The function captures nothing and reads target each time it is called, so it gives the new
  // body after a swap. The cast relies on the rig being this type.
  Kingdom::of(scene()).setRig(
      *this, [](const ch::Component& rig) -> ch::SceneObject* { return static_cast<const cameramovement&>(rig).target; });
}

void cameramovement::start() {
  scene().runtime().targetFrameRate = 60;
  if (!target) return;
  // With a target set, the distance placed in the scene replaces the offset field's value.
  offset = object().position() - target->position();
  // An upright screen starts pulled back already, not gliding out from the landscape place.
  object().setPosition(target->position() + fittedOffset());
}

float cameramovement::fitScale(float aspect, float referenceAspect) {
  // Wide enough screens give 1, so the camera is never pulled closer than its offset. A reference
  // of 1.6 on a screen of 0.8 gives 2, twice as far back. The 0.9999 absorbs rounding when the two
  // are nearly equal, and the negated tests also catch NaN.
  if (!(aspect > 0.f) || !(referenceAspect > 0.f) || aspect >= referenceAspect * 0.9999f) return 1.f;
  return referenceAspect / aspect;
}

Vec3 cameramovement::fittedOffset() const {
  const Scene& s = scene();
  // A height of zero falls back to the reference aspect, which means a scale of 1.
  float aspect = s.screenHeight > 0 ? static_cast<float>(s.screenWidth) / static_cast<float>(s.screenHeight) : referenceAspect;
  return offset * fitScale(aspect, referenceAspect);
}

void cameramovement::frameStep() {
  if (target) fadeWhatHidesTheHero();
}

void cameramovement::fadeWhatHidesTheHero() {
  // Everything with a see-through look between the camera and the hero fades, each thing for
  // as long as it is in the way (solid colliders, and the sight volumes of what draws
  // without one: a crown, a roof).
  auto& physics = scene().system<PhysicsWorld>();
  const Vec3 from = object().position();
  blocking_.clear();
  for (float height : {sightHeight, headHeight}) {
    const Vec3 to = target->position() + Vec3(0.f, height, 0.f);
    for (const RaycastHit& hit : physics.raycastAll(from, to - from, distance(from, to), PhysicsWorld::kAllLayers, true)) {
      // Triggers don't hide anything, except those on the sight layer, which stand in for things
      // drawn without a solid collider.
      if (!hit.object || (hit.collider->isTrigger && hit.object->layer() != changemat::sightLayer)) continue;
      changemat* see = changemat::of(*hit.object);
      if (!see || !see->isActiveAndEnabled() || see->object().isDescendantOf(target) || &see->object() == target) continue;
      // Both rays, or several colliders, can meet the same thing; it is listed once.
      if (std::find(blocking_.begin(), blocking_.end(), see) == blocking_.end()) blocking_.push_back(see);
    }
  }
  // What was in the way and is no more (or has gone) takes its own look back.
  for (const ch::Handle<changemat>& was : faded_)
    if (changemat* m = was.get(); m && std::find(blocking_.begin(), blocking_.end(), m) == blocking_.end())
      m->setSeeThrough(false);
  for (changemat* now : blocking_) now->setSeeThrough(true);
  // blocking_ holds plain pointers for this frame's work. faded_ keeps handles, since an object
  // may be gone by the next frame.
  faded_.assign(blocking_.begin(), blocking_.end());
  tmp = blocking_.empty() ? nullptr : &blocking_.front()->object();
}

std::vector<changemat*> cameramovement::seeThrough() const {
  std::vector<changemat*> now;
  for (const ch::Handle<changemat>& h : faded_)
    if (changemat* m = h.get(); m && m->seeThrough()) now.push_back(m);
  return now;
}

void cameramovement::onDeactivation() {
  // Without this, whatever was faded at that moment would stay see-through.
  for (const ch::Handle<changemat>& was : faded_)
    if (changemat* m = was.get()) m->setSeeThrough(false);
  faded_.clear();
  tmp = nullptr;
}

bool cameramovement::goal(const Vec3& cameraPosition, int zone, Vec3& goalOut, float& rateOut) {
  const Vec3 fitted = fittedOffset();
  if (showzone) {
    desiredposition = fitted;
    // Measured from the world's origin, not from the hero: zone 1 puts the camera at three times
    // the offset.
    goalOut = desiredposition * static_cast<float>(zone + 2);
    rateOut = chaseFar;
    return true;
  }
  if (show) {
    // Returning false makes physicsStep leave the camera where it is.
    if (!showobj) return false;
    goalOut = desiredposition = showobj->position() + fitted;
    rateOut = chaseFar;
    return true;
  }
  if (!target) return false;
  goalOut = desiredposition = target->position() + fitted;
  rateOut = distance(cameraPosition, goalOut) < nearDistance ? chaseNear : chaseFar;
  return true;
}

void cameramovement::physicsStep() {
  int zone = 0;
  if (showzone) {
    levelLoader.LoadZone();
    zone = levelLoader.zone;
  }
  Vec3 here = object().position();
  Vec3 g;
  float rate = 0.f;
  if (!goal(here, zone, g, rate)) return;
  // Covers a share of the remaining way: a rate of 5 over 0.02 seconds moves a tenth of it. The
  // clamp keeps a long step from overshooting.
  float t = clamp01(rate * scene().deltaTime());
  object().setPosition(here + (g - here) * t);
}

void cameramovement::swapTo(SceneObject* next, SceneObject* previous) {
  if (!next) return;
  // Must come before target changes, while it still names the old body.
  if (target) next->setPosition(target->position());
  target = next;
  // Riders move over before the old body is switched off, or they would be switched off with it.
  for (SceneObject* rider : riders)
    if (rider) rider->setParent(next, false);
  if (previous) previous->setActive(false);
  next->setActive(true);
  if (joystickmovement) {
    joystickmovement->player = target;
    joystickmovement->setplayer();
  }
}

void cameramovement::onhorse() { swapTo(horse, player); }
void cameramovement::onfoot() { swapTo(player, horse); }

void cameramovement::onshow() {
  show = true;
  invoke("offshow", showLength);
}

void cameramovement::onshow1() {
  show = true;
  invoke("offshow", show1Length);
}

void cameramovement::onshowguide() {
  // A show already running keeps its object; otherwise the first active child of shiftobj is
  // shown.
  if (show || !shiftobj) return;
  SceneObject* goalObj = nullptr;
  for (SceneObject* c : shiftobj->children())
    if (c->activeSelf()) {
      goalObj = c;
      break;
    }
  if (!goalObj) return;
  showobj = goalObj;
  if (target)
    if (auto* p = target->getComponent<Player>()) {
      p->guideobj = showobj;
      p->showguide();
    }
  show = true;
  invoke("offshow", guideShowLength);
}

void cameramovement::offshow() {
  showobj = nullptr;
  show = false;
}

void cameramovement::mergeload() { scene().requestSceneLoad(mergeScene); }
