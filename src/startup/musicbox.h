#pragma once
// The music under the game: the calm loop while the kingdom is at peace, the battle loop
// while enemies are close to the hero, cross-faded.  The fight is over when none has been
// near for `calmAfter` seconds, so a skirmish does not flip the music back and forth.
#include <string>

#include "platform/core/component.h"

class musicbox : public ch::Component {
  CH_COMPONENT(musicbox)
 public:
  std::string calm = "music_calm";
  std::string battle = "music_battle";
  float battleRadius = 26.f;  // enemies this close to the hero make it a fight
  float calmAfter = 6.f;
  float fade = 2.5f;

  void start() override;
  void frameStep() override;
  // The music plays on under the pause menu.
  bool runsWhilePaused() const override { return true; }
  bool fighting() const { return fighting_; }

 private:
  bool enemyNear() const;
  bool fighting_ = false;
  float sinceEnemy_ = 1e9f;
  float nextLook_ = 0.f;
};
