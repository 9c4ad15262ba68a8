#pragma once
// The hero's work cue: a ring on the ground round the tree or rock the hero works.  A trunk or
// rock within a swing's reach (its solid edge no further than `reachGap` from the hero's) is
// marked and the work starts there, without pushing into it: the ring never promises work
// that does not come.  It shows faint only while the hero cannot work yet (in a fight), full
// while he works.  Trees and rocks are found by their trigger volumes (tags "Tree" and "Rock")
// as the hero stands inside them; only ones with hits left count.
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace ch {
class MeshRenderer;
class SceneObject;
}  // namespace ch
class Player;

class worktarget : public ch::Component {
  CH_COMPONENT(worktarget)
 public:
  ch::SceneObject* ring = nullptr;           // detached from the hero on start; placed each frame
  ch::Color near{1.f, 1.f, 1.f, 0.45f};      // a trunk within reach of a step
  ch::Color working{1.f, 0.86f, 0.3f, 1.f};  // the one being worked
  float reachGap = 0.2f;                     // between the hero's body and the work's solid edge

  // What the ring marks now (none when it is hidden), and whether it is being worked.
  ch::SceneObject* marked() const { return marked_; }
  bool markedWorked() const { return worked_; }

  void start() override;
  void physicsStep() override;
  void triggerInside(const ch::ContactInfo& c) override;
  void lateFrameStep() override;
  void onDeactivation() override;

 private:
  ch::Handle<Player> player_;
  ch::ObjectHandle nearest_;  // found by the latest physics step
  float nearestDistance_ = 0.f;
  ch::ObjectHandle marked_;
  bool worked_ = false;
};
