#pragma once
// Moves a model's parts with its animation controller, without skeletal art: each rule names
// a state (or a state prefix ending in '*'), a part (a child path; "" for the object itself),
// a motion, an axis and an amount.  Every frame the driver reads the controller's current
// state and normalized time per layer and works out a draw pose for each part; the renderer
// applies it on top of the part's placement, so game logic and physics never see it.
//
// Motions (t: normalized time of the state, 0..1 per pass):
//   swing  - turns about `axis` by amount * sin(pi * t * cycles)   (attack swings, out and back)
//   fall   - turns about `axis` by amount * t^2, clamped at t = 1  (falling over, stays down)
//   shrink - scales by 1 + (amount - 1) * t                        (felled, broken, shrinking away)
//   bob    - moves along `axis` by amount * |sin(pi * t * cycles)| (walk and run steps)
//   scale  - scales by `amount` while in the state                 (chopping and damage stages)
//   tilt   - turns about `axis` by `amount` while in the state     (a leaning, damaged building)
//   offset - moves along `axis` by `amount` while in the state     (sinking into the ground)
// A rule on a layer other than 0 is weighted by that layer's weight; during a crossfade the
// state being left and the one entered are blended.  New states need only new rules.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/render/draw_pose.h"

namespace ch {

class Animator;

enum class PoseMotion { Swing, Fall, Shrink, Bob, Scale, Tilt, Offset };

struct PoseRule {
  std::string state;  // exact name, or a prefix followed by '*'
  int layer = 0;
  std::string part;  // child path from the driver's object; "" the object itself
  PoseMotion motion = PoseMotion::Swing;
  Vec3 axis{1.f, 0.f, 0.f};
  float amount = 0.f;  // degrees for turns, units for moves, a factor for scales
  float cycles = 1.f;  // swings and bobs per pass of the state

  bool matches(const std::string& stateName) const;
};

template <>
struct FieldTraits<PoseRule> {
  static const char* name() { return "pose rule"; }
  static void read(const nlohmann::json& j, PoseRule& out, FieldContext& ctx);
};

class PoseDriver : public Component {
  CH_COMPONENT(PoseDriver)
 public:
  std::vector<PoseRule> poses;
  Animator* animator = nullptr;  // found on start when not set: own, then among the children

  void start() override;
  void lateFrameStep() override;

  // The draw pose of `part` this frame, or nullptr when no rule moves it.
  const DrawPose* poseOf(const SceneObject& part) const;
  // Works the poses out now from the controller (lateFrameStep does this every frame).
  void update();

 private:
  struct Target {
    SceneObject* object = nullptr;
    DrawPose pose;
    bool moved = false;
  };
  void resolveTargets();
  std::vector<Target> targets_;
  std::vector<int> ruleTarget_;  // per rule, index into targets_ (-1: the part is missing)
  bool resolved_ = false;
};

}  // namespace ch
