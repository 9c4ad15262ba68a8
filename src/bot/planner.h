#pragma once
// Chooses the player bot's next goal from what the player can see: the tutorial's arrow while
// it runs; then raiders near the hero; then the cheapest pad the purse can pay; then the army
// and smithy panels, when they offer something worth buying; else what the cheapest pads
// still lack (a tree for wood, a rock for stone, a villager or a chest for coins, part of a
// pad's coins from the purse); else a short rest while the income comes in.
//
// The panels: once the barracks stand the bot keeps an army of one soldier per zone level
// (saving coins for the next hire rather than paying them into pads), raises the level of
// kinds it has soldiers of, and buys the smithy's gear, with what the cheapest pad does not
// need.  While nothing has been bought for `stallTime`, it buys the cheapest thing a panel
// offers that costs at most a quarter of what the cheapest pad still asks, so the kingdom
// does not stand still while the bot saves for a dear pad.
//
// A target that a goal gave up on is left alone for a while, so one stuck spot never holds
// the bot (a pad behind a wall, a tree the hero cannot reach).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bot/goal.h"
#include "bot/goals.h"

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
  static constexpr double stallTime = 30.0;
  // Seconds between two visits to one panel.
  static constexpr double visitEvery = 5.0;

  GoalPtr next(Context& c);
  // Something was bought (a pad completed, a soldier hired, an upgrade) at `now`.
  void bought(double now) { lastPurchase_ = now; }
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
  // A visit to a panel when it is time to look at it again or it offers something wanted;
  // `reserve` is what the cheapest pad still asks.
  GoalPtr shopping(Context& c, const Purse& reserve);
  // The offer worth buying among `shown` (all payable), or nullptr.
  const Offer* choose(const BotView& view, const std::string& panel, const std::vector<Offer>& shown, const Purse& purse,
                      const Purse& reserve) const;
  // Soldiers hired, and how many the bot wants now.
  static int armySize(const BotView& view);
  static int armyWant(const BotView& view);
  // Coins are kept for the next soldier rather than paid into a pad.
  bool savingCoins(const BotView& view) const;
  struct Shunned {
    double until = 0;
    int times = 0;
  };
  std::map<const ch::SceneObject*, Shunned> shunned_;
  const ch::SceneObject* lastTarget_ = nullptr;
  std::map<std::string, std::vector<Offer>> book_;  // by panel: the offers last seen there
  std::map<std::string, int> lookedAt_;             // by panel: the hero's level and zone then
  std::map<std::string, double> nextVisit_;         // by panel
  std::optional<double> lastPurchase_;
};

}  // namespace bot
