#pragma once
// The hero's reach: a trigger sphere on a child of the hero body (the outfit sets its radius,
// 3 with the sword or the axe, 6 with the crossbow).  An enemy soldier or enemy machine whose
// body comes inside it is met as if the hero stood in its own volume: the hero's rules for
// being inside and leaving an "Enemy" or "machineE" volume run for it.  Nothing else is passed
// on, so pads, zones, chests and pickups still see only the hero's own body.  The sphere sits
// on a layer of its own (13) that the kingdom's physics layers let meet only the enemies' (10),
// so it pairs with nothing else.
#include "platform/core/component.h"
#include "platform/core/handle.h"

class Player;

class reach : public ch::Component {
  CH_COMPONENT(reach)
 public:
  void start() override;
  void triggerInside(const ch::ContactInfo& c) override;
  void triggerLeave(const ch::ContactInfo& c) override;

 private:
  bool passes(const ch::ContactInfo& c) const;
  ch::Handle<Player> player_;
};
