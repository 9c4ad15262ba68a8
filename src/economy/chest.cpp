#include "economy/chest.h"

#include "economy/coindrop.h"
#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/fx/particle_effect.h"
#include "progress/saturating.h"

CH_REGISTER_COMPONENT(chest) {
  t.field("glow", &chest::glow);
  t.field("needed", &chest::needed, ch::atLeast(0));
  t.field("coins", &chest::coins);
  t.method("off", &chest::off);
}

void chest::start() {
  animator = object().getComponent<ch::Animator>();
  levelLoader.Loadchest();
  if (needed < levelLoader.chest) object().setActive(false);  // opened in an earlier game
}

void chest::contactBegin(const ch::ContactInfo& c) {
  if (opened_ || !c.otherHasTag("Player")) return;
  opened_ = true;
  if (glow) glow->play();
  if (animator) animator->play("chestopen");
  for (coindrop* coin : coins) {
    if (!coin) continue;
    coin->player = c.other;
    coin->object().setActive(true);
  }
  invoke("off", vanishDelay);
  levelLoader.Loadchest();
  levelLoader.chest = saturatingAdd(levelLoader.chest, 1);
  levelLoader.Savechest();
}

void chest::off() { object().setActive(false); }
