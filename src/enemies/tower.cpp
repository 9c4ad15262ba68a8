#include "enemies/tower.h"

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"

CH_REGISTER_COMPONENT(tower) {
  t.field("hp", &tower::hp);
  t.field("dmg", &tower::dmg);
  t.field("dead", &tower::dead);
  t.method("backfromdeath", &tower::backfromdeath);
}

void tower::start() { fhp = hp; }

void tower::backfromdeath() {
  dead = false;
  hp = fhp;
  object().setTag("Guard");
  tempEnemy = nullptr;
  object().setActive(true);
}
