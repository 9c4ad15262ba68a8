/*
 * Turns saved upgrade levels into visible gear, and the weapon choice into models, a trigger
 * radius and the hero's crossbow flag. customup covers what is owned; swordset, axeset and bowset
 * go through hold for what is in hand. Both start and later activations run customup first and
 * pick the weapon second, because hold must have the last word on the shield.
 */
#include "hero/plcustome.h"

#include "hero/player.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/physics/sphere_collider.h"
#include "progression/playerupg.h"

using ch::SceneObject;

CH_REGISTER_COMPONENT(plcustome) {
  t.field("sword", &plcustome::sword);
  t.field("axe", &plcustome::axe);
  t.field("bow", &plcustome::bow);
  t.field("shield", &plcustome::shield);
  t.field("armor", &plcustome::armor);
  t.field("helmet1", &plcustome::helmet1);
  t.field("helmet2", &plcustome::helmet2);
  t.field("range", &plcustome::range);
  t.method("customup", &plcustome::customup);
  t.method("swordset", &plcustome::swordset);
  t.method("axeset", &plcustome::axeset);
  t.method("bowset", &plcustome::bowset);
}

namespace {
void show(SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void plcustome::start() {
  customup();
  takeWeaponInHand();
  started_ = true;
}

void plcustome::onActivation() {
  // The first activation comes before start, which dresses the hero.  Later ones bring a
  // body into play that may have missed purchases and weapon switches made on the other one.
  if (!started_) return;
  customup();
  takeWeaponInHand();
}

void plcustome::takeWeaponInHand() {
  ch::Camera* cam = scene().mainCamera();
  auto* upg = cam ? cam->object().getComponentInChildren<playerUpg>(true) : nullptr;
  if (!upg) return;
  // If several icons are active the bow wins, then the axe, then the sword; with none active the
  // outfit stays as it is.
  if (upg->bowimage && upg->bowimage->activeSelf()) bowset();
  else if (upg->axeimage && upg->axeimage->activeSelf()) axeset();
  else if (upg->swordimage && upg->swordimage->activeSelf()) swordset();
}

void plcustome::customup() {
  levelLoader.Loadarmorupg();
  if (levelLoader.armorupg == 1) show(armor, true);
  // Level 0 changes nothing, level 1 adds the armor, and level 2 or more also swaps helmet1 for
  // helmet2.
  if (levelLoader.armorupg > 1) {
    show(armor, true);
    show(helmet1, false);
    show(helmet2, true);
  }
  levelLoader.Loadshieldupg();
  if (levelLoader.shieldupg > 0) show(shield, true);
}

void plcustome::hold(bool withSword, bool withAxe, bool withBow) {
  Player* p = object().getComponent<Player>();
  // The flag drops before the radius shrinks to 3, and line by line bowset does the reverse,
  // growing it to 6 before the flag rises.
  if (p && !withBow) p->crossbow = false;
  show(axe, withAxe);
  show(sword, withSword);
  show(bow, withBow);
  if (range) range->setRadius(withBow ? bowReach : meleeReach);
  if (p && withBow) p->crossbow = true;
  levelLoader.Loadshieldupg();
  if (levelLoader.shieldupg > 0) show(shield, !withBow);
}

void plcustome::swordset() { hold(true, false, false); }
void plcustome::axeset() { hold(false, true, false); }
void plcustome::bowset() { hold(false, false, true); }
