/*
 * Writes each report a ContactRecorder receives to its log, then on the first one switches off or
 * destroys whatever its flags ask for.
 */
#include "platform/physics/physics_fixture.h"

#include "platform/core/fields.h"

CH_REGISTER_COMPONENT(ContactRecorder) {}
CH_REGISTER_COMPONENT(Carrier) {}

void ContactRecorder::note(const char* kind, const ch::ContactInfo& i) {
  log->push_back({object().scene().system<ch::PhysicsWorld>().stepCount(), kind, object().name(), i.other->name(),
                  i.otherIsTrigger, i.point, i.normal});
  if (acted_) return;
  // Set before acting, so a report caused by the action itself cannot trigger it again.
  acted_ = true;
  if (deactivateOtherOnFirst) i.other->setActive(false);
  if (destroyOtherOnFirst) object().scene().destroyObject(*i.other);
  if (deactivateSelfOnFirst) object().setActive(false);
}
