#include "enemies/machinepl.h"

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"

CH_REGISTER_COMPONENT(machinePL) {
  t.field("unlocker", &machinePL::unlocker);
  t.field("catapult", &machinePL::catapult);
  t.field("hp", &machinePL::hp);
  t.field("dmg", &machinePL::dmg);
  t.field("dead", &machinePL::dead);
  t.method("backfromdeath", &machinePL::backfromdeath);
}

void machinePL::start() {
  fhp = hp;
  fpos = object().localPosition();
}

void machinePL::backfromdeath() {
  hp = fhp;
  dead = false;
  object().setTag("machine");
  object().setLocalPosition(fpos);
  tempEnemy = nullptr;
  closecombat = false;
  object().setActive(true);
}
