#pragma once
// The fisherman at the fish house: fills his catch gauge at 0.03 per second and, each time it
// is full, adds one fish to the stockpile (one fish every 33 1/3 s, whatever the frame rate).
// The progress of a catch is not saved.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "progress/levelloader.h"

namespace ch {
class Animator;
class Image;
}  // namespace ch
class resources;

class fisherman : public ch::Component {
  CH_COMPONENT(fisherman)
 public:
  static constexpr float fillRate = 0.03f;

  LevelLoader levelLoader;
  ch::Image* filler = nullptr;
  ch::Handle<::resources> resources;
  ch::Animator* animator = nullptr;

  void start() override;
  void frameStep() override;
};
