/*
 * Carries an object to targetpos a step per frame, then switches on activateEnemy and hides its
 * own leading children; go gates all of this, so the landing runs once per start.
 */
#include "economy/boatdrop.h"

#include "platform/core/fields.h"
#include "platform/core/scene.h"

CH_REGISTER_COMPONENT(boatdrop) {
  t.field("activateEnemy", &boatdrop::activateEnemy);
  t.field("targetpos", &boatdrop::targetpos);
  t.field("go", &boatdrop::go);
}

void boatdrop::start() { go = true; }

void boatdrop::frameStep() {
  if (!go || !targetpos) return;
  ch::SceneObject& self = object();
  const float dt = scene().deltaTime();
  const ch::Vec3 heading = targetpos->position() - self.position();
  // On the landing point there is no heading to turn to.
  if (ch::magnitude(heading) > 1e-5f) self.setRotation(ch::slerp(self.rotation(), ch::lookRotation(heading), turnFactor * dt));
  // The step never overshoots: at 0.02 s it is 0.04 units, so with 0.03 left the boat stops
  // exactly on the point.
  self.setPosition(ch::moveTowards(self.position(), targetpos->position(), speed * dt));
  if (!ch::vecEqual(self.position(), targetpos->position())) return;
  go = false;
  if (activateEnemy) activateEnemy->setActive(true);
  for (int i = 0; i < hiddenOnLanding; ++i)
    if (ch::SceneObject* c = self.child(i)) c->setActive(false);
}
