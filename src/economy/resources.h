#pragma once
// The HUD's stockpile counters: coins, wood, stone and fish, each reloaded from the store and
// shown when a component that changed it asks for a refresh.  It never changes a count.
#include "platform/core/component.h"
#include "progress/levelloader.h"

namespace ch {
class TextLabel;
}

class resources : public ch::Component {
  CH_COMPONENT(resources)
 public:
  LevelLoader levelLoader;
  ch::TextLabel* cointxt = nullptr;
  ch::TextLabel* woodtxt = nullptr;
  ch::TextLabel* rocktxt = nullptr;
  ch::TextLabel* fishtxt = nullptr;
  ch::TextLabel* coinplacetxt = nullptr;
  ch::TextLabel* woodplacetxt = nullptr;
  ch::TextLabel* rockplacetxt = nullptr;

  void updatecoin();
  void updatewood();
  void updaterock();
  void updatefish();
  void updateall();

  void start() override;

 private:
  static void show(ch::TextLabel* label, int count);
  static void pulse(ch::TextLabel* label);
};
