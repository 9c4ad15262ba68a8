/*
 * Makes the object's body kinematic on start, then hands over to a timed sequence that makes it
 * dynamic again.
 */
#include "startup/turnonafterseconds.h"

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"

CH_REGISTER_COMPONENT(TurnOnAfterSeconds) { t.sequence("wake", &TurnOnAfterSeconds::wake); }

void TurnOnAfterSeconds::start() {
  _rigidbody = object().getComponent<ch::Body>();
  if (!_rigidbody) {
    ch::logLine(scene().runtime(), "TurnOnAfterSeconds on '" + object().path() + "': no Body on the object; nothing to wake");
    return;
  }
  _rigidbody->setKinematic(true);
  // The name has to match the one registered with t.sequence above.
  startSequence("wake");
}

ch::Sequence TurnOnAfterSeconds::wake() {
  co_await ch::waitSeconds(holdSeconds);
  if (_rigidbody) _rigidbody->setKinematic(false);
}
