#pragma once
// Chooses the player bot's next goal from what the player can see: the tutorial's arrow while
// it runs; then raiders near the hero; then the cheapest pad the purse can pay; else what the
// cheapest pads still lack (a tree for wood, a rock for stone, a villager or a chest for
// coins, part of a pad's coins from the purse); else a short rest while the income comes in.
//
// A target that a goal gave up on is left alone for a while, so one stuck spot never holds
// the bot (a pad behind a wall, a tree the hero cannot reach).
#include <map>

#include "bot/goal.h"

namespace ch {
class SceneObject;
}

namespace bot {

class Planner {
 public:
  // Raiders closer than this to the hero are fought before anything else.
  static constexpr float fightRadius = 7.f;
  // Seconds a target that failed is passed over.
  static constexpr double coolDown = 30.0;
  // Coins in hand before the bot looks in at the smithy, and how often it does.
  static constexpr int shoppingPurse = 250;
  static constexpr double shoppingEvery = 120.0;

  GoalPtr next(Context& c);
  // The goal for `target` failed: pass it over for a while, twice as long each time it fails
  // again (a pad that cannot be reached stops drawing the bot to it).
  void failed(const ch::SceneObject* target, double now);
  bool shunned(const ch::SceneObject* target, double now) const;
  // What the last goal chosen was about (nullptr for a rest or a fight).
  const ch::SceneObject* lastTarget() const { return lastTarget_; }

 private:
  // The kingdom's errands beyond buying: freeing the mage, the outposts.
  GoalPtr errand(Context& c);
  GoalPtr economy(Context& c);
  struct Shunned {
    double until = 0;
    int times = 0;
  };
  std::map<const ch::SceneObject*, Shunned> shunned_;
  const ch::SceneObject* lastTarget_ = nullptr;
  double nextShopping_ = 0;
};

}  // namespace bot
