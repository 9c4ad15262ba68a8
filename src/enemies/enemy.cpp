#include "enemies/enemy.h"

#include "platform/core/fields.h"

CH_REGISTER_COMPONENT(Enemy) {
  t.field("hp", &Enemy::hp);
  t.field("dmg", &Enemy::dmg);
  t.method("pldamage", &Enemy::pldamage);
  t.method("damage", &Enemy::damage);
  t.method("offenemy", &Enemy::offenemy);
}

void Enemy::pldamage() {}

void Enemy::damage() {}

void Enemy::setenemy(ch::SceneObject* tempenemy) {
  tempEnemy = tempenemy;
  closecombat = tempenemy != nullptr;
}

void Enemy::offenemy() {
  tempEnemy = nullptr;
  closecombat = false;
}
