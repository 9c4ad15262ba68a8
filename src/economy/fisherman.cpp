/*
 * Turns frame time into stored fish: start() finds the counter and the animator, then frameStep()
 * moves the gauge and, when it fills, empties it and runs the load, add, save and refresh steps.
 */
#include "economy/fisherman.h"

#include "economy/resources.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "progress/saturating.h"

CH_REGISTER_COMPONENT(fisherman) { t.field("filler", &fisherman::filler); }

void fisherman::start() {
  ch::Camera* cam = scene().mainCamera();
  resources = cam ? cam->object().getComponentInChildren<::resources>(true) : nullptr;
  animator = object().getComponent<ch::Animator>();
}

void fisherman::frameStep() {
  if (!filler) return;
  filler->setFillAmount(ch::moveTowards(filler->fillAmount(), 1.f, fillRate * scene().deltaTime()));
  if (filler->fillAmount() != 1.f) return;
  filler->setFillAmount(0.f);
  // Reloading first makes the sum start from the stored count, not from an older copy held here.
  levelLoader.Loadfish();
  levelLoader.fish = saturatingAdd(levelLoader.fish, 1);
  levelLoader.Savefish();
  if (resources) resources->updatefish();
  ch::playSound(*this, "fish");
  if (animator) animator->setTrigger("fish");
}
