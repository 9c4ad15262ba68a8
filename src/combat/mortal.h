#pragma once
// What the hero and every other fighter share: health and its bar, the one way a hit lands
// (`hit`), and the common steps of the fall and of revival.  Each keeps its own order of
// those steps and its extras (the hero's HUD copy of the bar, its return after 2 s, a
// soldier's deactivation after 3 s).
#include "combat/hit.h"
#include "platform/core/component.h"

namespace ch {
class Slider;
}

class mortal : public ch::Component {
 public:
  float hp = 10.f;
  float fhp = 10.f;  // full health
  bool dead = false;
  ch::Slider* hpslider = nullptr;  // the bar is the slider's parent

  // One hit: counted by the receiver's damage-source rule, then taken.
  virtual void hit(const Hit& offered) = 0;

  // ---- the bar ----
  // Sets the bar to hp / fhp; returns the value read back (the fall test).
  virtual float refreshBar();
  void showBar();
  void hideBar();
  // hp lowered by `amount`, the bar set; the value read back.
  float loseHealth(float amount);

 protected:
  // The fall's common steps: the sound, bar hidden, dead, "Untagged".
  void fallen();
  // Revival's common steps: full health, alive, `tag` restored.
  void revived(const char* tag);
};
