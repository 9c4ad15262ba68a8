#pragma once
// The player bot's small goals.  Each ends by itself (done or failed) and never waits
// forever: a goal that makes no progress for a while gives up, so the planner can choose
// something else.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bot/bot_view.h"
#include "bot/goal.h"
#include "platform/core/math.h"

namespace ch {
class SceneObject;
}
class unlocker;
class machinePL;
class outpost;
class TaxPeasant;

namespace bot {

// Steers the finger so that the hero walks along `way` (on the ground; any length).
void steerAlong(Context& c, const ch::Vec3& way);
// The distance on the ground (x and z only).
float groundDistance(const ch::Vec3& a, const ch::Vec3& b);

// Walks to a point on the ground by the navigation mesh's path, re-planning when pushed off
// it or stuck, and sidestepping what the mesh does not know of.  Done within `tolerance`;
// failed after `timeout` seconds.  A point off the mesh (a tree's trunk) is walked at
// straight from the mesh's nearest point.
class WalkTo : public Goal {
 public:
  WalkTo(const ch::Vec3& point, float tolerance = 0.5f, double timeout = 40.0);
  Status tick(Context& c) override;
  std::string name() const override;
  // Follows a new point (a moving target) without dropping what was learnt.
  void retarget(const ch::Vec3& point);

 private:
  void plan(Context& c);
  ch::Vec3 point_;
  float tolerance_;
  double timeout_;
  std::optional<double> started_;
  std::vector<ch::Vec3> corners_;
  size_t corner_ = 0;
  double checkAt_ = 0;
  ch::Vec3 checkFrom_{0.f};
  int stuck_ = 0;
  bool replan_ = false;
  double sidestepUntil_ = 0;
  ch::Vec3 sidestep_{0.f};
};

// Works a tree or a rock until it falls: walks into it and holds still while the hero swings.
class Work : public Goal {
 public:
  explicit Work(ch::SceneObject& target);
  Status tick(Context& c) override;
  std::string name() const override;

 private:
  int hitsLeft() const;
  ch::SceneObject& target_;
  WalkTo walk_;
  int lastHits_ = -1;
  double lastProgress_ = -1;
};

// Stands on a pad until it completes, or until nothing more is drawn (the purse is empty).
class PayPad : public Goal {
 public:
  explicit PayPad(unlocker& pad);
  Status tick(Context& c) override;
  std::string name() const override;

 private:
  unlocker& pad_;
  WalkTo walk_;
  int lastDue_ = -1;
  double lastPaid_ = -1;
  bool onPad_ = false;
  bool paidAny_ = false;
};

// Goes after something that moves (a villager to tax, a raider) and stays by it until
// `finished` holds.
class Chase : public Goal {
 public:
  Chase(ch::SceneObject& target, std::function<bool()> finished, std::string what, float stay = 0.9f, double timeout = 45.0);
  Status tick(Context& c) override;
  std::string name() const override { return what_; }

 private:
  ch::SceneObject& target_;
  std::function<bool()> finished_;
  std::string what_;
  float stay_;
  double timeout_;
  WalkTo walk_;
  std::optional<double> started_;
  double replanAt_ = 0;
};

// Taxes a villager: runs into it until its bag is empty.  A punch comes only when the hero
// bumps into a villager, so one leaned on without a punch is stepped back from and bumped
// again, as a player does.
class Tax : public Goal {
 public:
  explicit Tax(TaxPeasant& villager);
  Status tick(Context& c) override;
  std::string name() const override { return chase_.name(); }

 private:
  TaxPeasant& villager_;
  Chase chase_;
  int lastBag_;
  double lastPunch_ = -1;
  double backUntil_ = -1;
};

// Taps the shown button named `button` (whose path contains `within`), found by its rectangle
// on the screen.  Fails when no such button is shown.
class Tap : public Goal {
 public:
  Tap(std::string button, std::string within = {});
  Status tick(Context& c) override;
  std::string name() const override { return "tap " + within_ + (within_.empty() ? "" : "/") + button_; }

 private:
  std::string button_, within_;
  bool tapped_ = false;
};

// Runs goals one after another; one that fails is passed over (a dimmed Buy button).
class Sequence : public Goal {
 public:
  Sequence(std::string what, std::vector<GoalPtr> steps) : what_(std::move(what)), steps_(std::move(steps)) {}
  Status tick(Context& c) override;
  std::string name() const override { return what_; }

 private:
  std::string what_;
  std::vector<GoalPtr> steps_;
  size_t at_ = 0;
};

// A button on a panel with the price its card shows, as the bot saw it.
struct Offer {
  std::string path;    // the button's object path
  std::string row;     // the row it stands in ("Guard", "Armour")
  std::string action;  // the button's name ("Hire", "Upgrade", "Buy")
  PriceCard price;
};

// Opens a panel with its button, buys one tap at a time what `choose` picks among the offers
// shown on it, and closes it again.  Every look at the offers goes to `seen` (the planner
// remembers the prices, as a player does).  A tap that buys nothing (the purse had changed,
// a level at its top) is not tried again on this visit.  Failed when the panel never opens.
class Shop : public Goal {
 public:
  // Picks the offer to buy next, or nullptr: enough for this visit.
  using Choice = std::function<const Offer*(const std::vector<Offer>& shown, const Purse& purse)>;
  using Seen = std::function<void(const std::string& panel, const std::vector<Offer>& shown)>;
  // `openerName` within `openerWithin` is the button that opens the panel; `panel` a part of
  // the panel's path ("Army/Panel").
  Shop(std::string openerName, std::string openerWithin, std::string panel, Choice choose, Seen seen = {});
  Status tick(Context& c) override;
  std::string name() const override { return "shop at " + panel_; }
  const std::string& panel() const { return panel_; }
  // The offers on the panel `panel` now shown.
  static std::vector<Offer> offers(const BotView& view, const std::string& panel);

 private:
  enum class Stage { open, settle, look, close, done };
  std::string openerName_, openerWithin_, panel_;
  Choice choose_;
  Seen seen_;
  Stage stage_ = Stage::open;
  GoalPtr sub_;
  bool opened_ = false;
  int taps_ = 0;
  std::string pending_;  // the offer tapped last, until its price or the purse shows it bought
  Purse before_;
  std::set<std::string> refused_;
};

// Closes the story card on the screen with its Close button.
GoalPtr closeStoryCard();

// Holds still until the saved integer `key` is at least `value` (at most `value` with
// `atMost`), or `timeout` passes: failed.
class WaitForKey : public Goal {
 public:
  WaitForKey(std::string key, int value, double timeout, bool atMost = false);
  Status tick(Context& c) override;
  std::string name() const override { return "wait for " + key_ + (atMost_ ? " <= " : " >= ") + std::to_string(value_); }

 private:
  std::string key_;
  int value_;
  double timeout_;
  bool atMost_;
  std::optional<double> started_;
};

// Holds still for a while (waiting for income).
class Rest : public Goal {
 public:
  explicit Rest(double seconds) : seconds_(seconds) {}
  Status tick(Context& c) override;
  std::string name() const override { return "rest"; }

 private:
  double seconds_;
  std::optional<double> started_;
};

// Fights the nearest enemy within `radius` of the hero until none is left there.
class Fight : public Goal {
 public:
  // Starts on `foe` (the planner's choice) when given; then the nearest within `radius`.
  explicit Fight(float radius, ch::SceneObject* foe = nullptr) : radius_(radius), foe_(foe) {}
  Status tick(Context& c) override;
  std::string name() const override { return "fight"; }
  const ch::SceneObject* culprit() const override { return foe_; }

 private:
  float radius_;
  ch::SceneObject* foe_ = nullptr;
  GoalPtr chase_;
};

// Brings an enemy outpost down with the catapult: walks up to the catapult, presses its Follow
// button, leads it towards the outpost in short legs (waiting for it to roll up), and stands
// just out of the outpost's reach while the stones fly.  Done when the outpost is gone; failed
// when the catapult falls or nothing comes of it for a long while.
class Siege : public Goal {
 public:
  Siege(machinePL& catapult, outpost& target);
  Status tick(Context& c) override;
  std::string name() const override;
  // Where the hero waits: `standOff` short of the outpost, on the kingdom's side.
  static ch::Vec3 standPoint(const ch::Vec3& outpostAt);
  static constexpr float standOff = 8.5f;  // the outpost reaches 7, the catapult 10.5

 private:
  machinePL& catapult_;
  outpost& target_;
  GoalPtr sub_;
  std::optional<double> started_;
};

// Does what the tutorial's arrow points at, step after step, until the tutorial is over.
class FollowArrow : public Goal {
 public:
  Status tick(Context& c) override;
  std::string name() const override;

 private:
  ch::SceneObject* target_ = nullptr;
  int step_ = -1;
  GoalPtr sub_;
  int stage_ = 0;
  int failures_ = 0;
};

// What a player does about `target` when sent to it: pay it, work it, tax or fight it, or
// walk to it and wait there.
GoalPtr goalFor(Context& c, ch::SceneObject& target);

}  // namespace bot
