#pragma once
// The player bot: an input source that plays the game as a player at the screen does.  Each
// frame it looks at the world (bot_view.h), lets its current goal act (goals.h) and answers
// with one finger's pointer input (hand.h); it never changes game state itself.  When a goal
// ends the planner (planner.h) picks the next; a story card or a panel that pops up is closed
// first, and raiders close by are fought.
//
//   auto bot = std::make_shared<bot::PlayerBot>();
//   scene.system<ch::Input>().setSource(bot);   // attaches it to the scene
//   bot->push(std::make_unique<bot::PayPad>(pad));  // optional: errands before the planner's own
//   ... run frames ...;  bot->log().of("purchase")
//
// `crownhold --bot` plays with it (and --bot-log FILE writes its events, bot_log.h).
#include <deque>
#include <iosfwd>
#include <memory>

#include "bot/bot_log.h"
#include "bot/goal.h"
#include "bot/hand.h"
#include "bot/planner.h"
#include "platform/input/input_source.h"

namespace bot {

class BotView;

class PlayerBot : public ch::InputSource {
 public:
  // Events go to `log` (one JSON line each) when it is given.
  explicit PlayerBot(std::ostream* log = nullptr, bool logGoals = false);
  ~PlayerBot() override;

  void attach(ch::Scene& scene) override;
  ch::InputState sample(uint64_t frame, double time) override;

  // Errands run in order before the planner chooses anything (a test's own route); what the
  // planner had chosen is dropped for them.
  void push(GoalPtr goal);
  // Only the errands: when they are done the bot lifts its finger and waits.
  void planOwnGoals(bool on) { planning_ = on; }

  const BotLog& log() const { return log_; }
  // What the bot is doing now ("pay Kingdom/House Pad"); empty between goals.
  std::string doing() const override;
  // Goals that gave up so far (each a name); a bot that gives up often is stuck somewhere.
  const std::vector<std::string>& failures() const { return failures_; }
  // Ends the log (an "end" line) once the run is over.
  void finish() override;

 private:
  bool interrupt(Context& c);
  std::unique_ptr<BotView> view_;
  Hand hand_;
  Planner planner_;
  BotLog log_;
  std::deque<GoalPtr> errands_;
  GoalPtr goal_;
  bool goalIsErrand_ = false;
  const ch::SceneObject* goalTarget_ = nullptr;
  GoalPtr interruption_;
  bool planning_ = true;
  bool finished_ = false;
  std::vector<std::string> failures_;
};

}  // namespace bot
