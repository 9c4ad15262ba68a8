#include "economy/harvest.h"

#include <string>

#include "platform/anim/animator.h"

void playHarvestStage(ch::Animator* animator, const char* prefix, int cutnum) {
  if (!animator || cutnum < 0 || cutnum > 3) return;
  animator->play(std::string(prefix) + std::to_string(4 - cutnum));
}
