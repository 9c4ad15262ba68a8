#pragma once
// The hero's work cue: a ring on the ground round the tree or rock the hero is about to work.
// Under a canopy, short of the trunk, the ring already marks the trunk (faint), so the player
// sees what one more step will chop; while the hero works it, the ring shows full.  Trees and
// rocks are found by their trigger volumes (tags "Tree" and "Rock") as the hero stands inside
// them; only ones with hits left count.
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
  ch::ObjectHandle nearest_;  // found in this physics step
  float nearestDistance_ = 0.f;
  ch::ObjectHandle candidate_;  // the last step's finding
  ch::ObjectHandle marked_;
  bool worked_ = false;
};
