#pragma once
// A goal of the player bot: one small thing a player sets out to do (walk there, chop that
// tree, pay this pad, tap that button).  Each frame the bot ticks its current goal, which
// looks at the world through the view and answers through the hand; it says whether it is
// still running, done, or has given up.  Goals chain: a goal may run others inside it.
//
// Adding a goal (a late-game errand: a siege machine, an outpost, the boat):
//   class MyGoal : public bot::Goal {
//     Status tick(bot::Context& c) override;   // look at c.view, steer/lift/tap c.hand
//     std::string name() const override { return "my goal"; }
//   };
// and let Planner::next() (planner.cpp) choose it when the world calls for it.
#include <memory>
#include <string>

namespace ch {
class SceneObject;
}

namespace bot {

class BotView;
class Hand;

struct Context {
  BotView& view;
  Hand& hand;
};

class Goal {
 public:
  enum class Status { Running, Done, Failed };
  virtual ~Goal() = default;
  virtual Status tick(Context& c) = 0;
  // A few words for the event log and for test failures ("pay Kingdom/House Pad").
  virtual std::string name() const = 0;
  // What a failure is down to when the goal has moved on from what it was given (a fight
  // that turned to another raider); nullptr leaves it on the planner's target.
  virtual const ch::SceneObject* culprit() const { return nullptr; }
};

using GoalPtr = std::unique_ptr<Goal>;

}  // namespace bot
