#include "economy/harvest.h"

#include <string>

#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "startup/changemat.h"

// Three hits left with prefix "rockhit" plays "rockhit1"; a count driven below 0 plays nothing.
void playHarvestStage(ch::Animator* animator, const char* prefix, int cutnum) {
  if (!animator || cutnum < 0 || cutnum > 3) return;
  animator->play(std::string(prefix) + std::to_string(4 - cutnum));
}

void setHarvestSolid(ch::SceneObject& object, bool on) {
  // Felled or broken, it lies low and hides nothing: it no longer turns see-through.
  if (auto* see = object.getComponent<changemat>()) see->setEnabled(on);
  for (auto* c : object.getComponents<ch::Collider>())
    if (!c->isTrigger) {
      c->setEnabled(on);
      return;
    }
}
