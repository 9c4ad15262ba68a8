/*
 * Turns an object away while the hero is in its trigger and eases it back to its starting rotation
 * afterwards. An entry clears itsStable and sets playerIsAround, a leave clears playerIsAround,
 * and frameStep sets itsStable again once the return is nearly done.
 */
#include "startup/plantrotator.h"

#include "game_rules.h"
#include "kingdom/kingdom.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

CH_REGISTER_COMPONENT(PlantRotator) {
  t.field("bendSpeed", &PlantRotator::bendSpeed, rules::speed());
  t.field("backSpeed", &PlantRotator::backSpeed, rules::speed());
}

void PlantRotator::start() { firstRot = object().rotation(); }

// A plant still swinging back does not react to a new entry.
void PlantRotator::triggerEnter(const ch::ContactInfo& c) {
  if (itsStable && c.otherHasTag("Player")) {
    playerIsAround = true;
    itsStable = false;
  }
}

void PlantRotator::triggerLeave(const ch::ContactInfo& c) {
  if (c.otherHasTag("Player")) playerIsAround = false;
}

void PlantRotator::frameStep() {
  if (itsStable) return;
  const float dt = scene().deltaTime();
  if (playerIsAround) {
    // Tested before the turn, so the last step can end a little past maxBend.
    if (ch::angle(object().rotation(), firstRot) >= maxBend) return;
    ch::SceneObject* hero = Kingdom::heroIn(scene());
    if (!hero) return;
    // Bent in its own frame, away along the hero's way.
    const ch::Vec3 bend = -(bendSpeed * dt) * hero->forward();
    object().setRotation(object().rotation() * ch::euler(bend));
    return;
  }
  // Covers a share of the angle left, 6% at 0.02 s and speed 3, hence the threshold below to end
  // it.
  object().setRotation(ch::slerp(object().rotation(), firstRot, backSpeed * dt));
  if (ch::angle(object().rotation(), firstRot) < restAngle) itsStable = true;
}
