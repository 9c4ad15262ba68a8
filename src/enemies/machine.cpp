#include "enemies/machine.h"

#include "platform/core/fields.h"

CH_REGISTER_COMPONENT(machine) {
  t.field("hp", &machine::hp);
  t.field("dmg", &machine::dmg);
  t.method("damage", &machine::damage);
  t.method("offenemy", &machine::offenemy);
}

void machine::damage() {}

void machine::offenemy() {
  tempEnemy = nullptr;
  closecombat = false;
}
