#include "bot/player_bot.h"

#include "bot/bot_view.h"
#include "bot/goals.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

using namespace ch;

namespace bot {

PlayerBot::PlayerBot(std::ostream* log, bool logGoals) : log_(log, logGoals) {}

PlayerBot::~PlayerBot() = default;

void PlayerBot::attach(Scene& scene) {
  // A new scene: nothing the last one held is valid any more.
  view_ = std::make_unique<BotView>(scene);
  goal_.reset();
  interruption_.reset();
  goalTarget_ = nullptr;
  planner_ = Planner();
  log_.sceneChanged();
}

void PlayerBot::push(GoalPtr goal) {
  errands_.push_back(std::move(goal));
  if (!goalIsErrand_) goal_.reset();
}

std::string PlayerBot::doing() const {
  if (interruption_) return interruption_->name();
  return goal_ ? goal_->name() : std::string();
}

// Something on the screen that a player deals with first: a story card, or a panel the hero
// opened by walking past (the upgrade stone's smithy) that now covers the screen.
bool PlayerBot::interrupt(Context& c) {
  if (interruption_) return true;
  // The panel the bot is shopping at stays open.
  const auto* shop = dynamic_cast<const Shop*>(goal_.get());
  for (const ButtonView& b : c.view.findButtons("Close", "")) {
    if (shop && b.object->path().find(shop->panel()) != std::string::npos) continue;
    interruption_ = std::make_unique<Tap>("Close", b.object->parent() ? b.object->parent()->path() : std::string());
    log_.goal(c.view, interruption_->name());
    return true;
  }
  return false;
}

InputState PlayerBot::sample(uint64_t frame, double time) {
  (void)frame;
  (void)time;
  if (!view_ || !view_->hero()) return hand_.next();
  Context c{*view_, hand_};
  const size_t bought = log_.purchases();
  log_.observe(*view_);
  if (log_.purchases() != bought) planner_.bought(view_->time());
  if (view_->heroDead()) {
    // Down: nothing to do until the hero is back on its feet.
    hand_.lift();
    goal_.reset();
    return hand_.next();
  }
  if (interrupt(c)) {
    if (interruption_->tick(c) != Goal::Status::Running) interruption_.reset();
    return hand_.next();
  }
  if (!goal_) {
    goalTarget_ = nullptr;
    goalIsErrand_ = !errands_.empty();
    if (!errands_.empty()) {
      goal_ = std::move(errands_.front());
      errands_.pop_front();
    } else if (planning_) {
      goal_ = planner_.next(c);
      goalTarget_ = planner_.lastTarget();
    }
    if (goal_) log_.goal(c.view, goal_->name());
  }
  // Raiders close by come first, whatever the planner had chosen, but for a pad being paid
  // (the tutorial sends the bot to its own raiders; errands are the test's).
  if (planning_ && goal_ && !goalIsErrand_ && !dynamic_cast<Fight*>(goal_.get()) && !dynamic_cast<FollowArrow*>(goal_.get()) &&
      !dynamic_cast<PayPad*>(goal_.get())) {
    const Vec3 hero = view_->heroPosition();
    for (SceneObject* e : view_->enemies())
      if (groundDistance(hero, e->position()) < Planner::fightRadius && !planner_.shunned(e, view_->time())) {
        hand_.lift();
        goal_ = std::make_unique<Fight>(Planner::fightRadius, e);
        goalTarget_ = e;
        log_.goal(c.view, goal_->name());
        break;
      }
  }
  if (goal_) {
    Goal::Status s = goal_->tick(c);
    if (s == Goal::Status::Failed) {
      failures_.push_back(goal_->name());
      if (const ch::SceneObject* blamed = goal_->culprit() ? goal_->culprit() : goalTarget_)
        planner_.failed(blamed, view_->time());
    }
    if (s != Goal::Status::Running) goal_.reset();
  } else {
    hand_.lift();
  }
  return hand_.next();
}

void PlayerBot::finish() {
  if (finished_ || !view_) return;
  finished_ = true;
  log_.end(*view_);
}

}  // namespace bot
