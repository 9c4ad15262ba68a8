/*
 * Opens once when the hero touches it, wakes its coins and raises a stored count, which start
 * reads to hide chests from earlier games.
 */
#include "economy/chest.h"

#include "economy/coindrop.h"
#include "game_rules.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/fx/particle_effect.h"
#include "progress/saturating.h"

CH_REGISTER_COMPONENT(chest) {
  t.field("glow", &chest::glow);
  t.field("needed", &chest::needed, rules::count());
  t.field("coins", &chest::coins, rules::items());
  t.method("off", &chest::off);
}

void chest::start() {
  animator = object().getComponent<ch::Animator>();
  levelLoader.Loadchest();
  // The store holds a count, not which chests were opened: at 2, those with needed 0 and 1 are
  // hidden and needed 2 stays.
  if (needed < levelLoader.chest) object().setActive(false);  // opened in an earlier game
}

void chest::contactBegin(const ch::ContactInfo& c) {
  if (c.otherHasTag("Player")) open(c.other);
}

void chest::triggerEnter(const ch::ContactInfo& c) {
  // Only the hero's body: not the trigger volumes it carries.
  if (c.otherHasTag("Player") && !c.otherIsTrigger) open(c.other);
}

void chest::open(ch::SceneObject* hero) {
  // Contact and trigger can both report the hero while the chest awaits off; a second pass would
  // count it twice.
  if (opened_) return;
  opened_ = true;
  ch::playSound(*this, "chest");
  if (glow) glow->play();
  if (animator) animator->play("chestopen");
  for (coindrop* coin : coins) {
    if (!coin) continue;
    // Set before activation, so the coin already has its hero when it wakes.
    coin->player = hero;
    coin->object().setActive(true);
  }
  invoke("off", vanishDelay);
  levelLoader.Loadchest();
  levelLoader.chest = saturatingAdd(levelLoader.chest, 1);
  levelLoader.Savechest();
}

void chest::off() { object().setActive(false); }
