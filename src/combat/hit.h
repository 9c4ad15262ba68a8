#pragma once
// One hit, as data passed from the strike code to the receiver: what it takes, whom it comes
// from, and with what.  The receiver counts it by its damage-source rule (`counted` on each
// fighter): a remembered siege machine or outpost, else the opponent it holds, names the
// attacker and the amount, and what the striker offers stands only where the rule names the
// striker itself (the hero's sword on an enemy soldier).
#include "platform/core/handle.h"

struct Hit {
  float amount = 0.f;
  ch::ObjectHandle attacker;  // empty when no source applies (a stray bolt)
  const char* tag = "";       // the weapon: a weapon effect's tag, or Hit::sword for a blow

  // The tag of a melee blow (no effect carries it).
  static constexpr const char* sword = "sword";
};
