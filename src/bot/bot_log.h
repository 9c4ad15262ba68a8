#pragma once
// The events of a bot's play, as data: one JSON object a line, for scripts and tests to read
// instead of the human progress line.  Every line has the game time "t", the "kind" and the
// stockpiles and level at that moment:
//
//   {"t":12.35,"kind":"purchase","what":"guard","count":1,"coin":5,"wood":0,"stone":0,"fish":0,"level":1}
//
// kinds: "purchase" (a pad completed, a soldier hired or an upgrade bought; "what" is its
// saved key, "count" the new value), "zone" (the zone level, "count"), "tutorial" (the saved
// step, "count"; 20 is the end), "level" (the hero's level, "count"), "fight" (the hero
// locked onto "what"), "fall" (an enemy, "what", fell), "death" (the hero fell), "goal" (the
// bot set out to do "what"; only with goal lines on) and "end" (the run ended).
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ch {
class SceneObject;
}

namespace bot {

class BotView;

struct BotEvent {
  double t = 0;
  std::string kind, what;
  int count = 0;
  int coin = 0, wood = 0, stone = 0, fish = 0, level = 0;
  std::string json() const;
};

class BotLog {
 public:
  // Events go to `out` as they happen when it is given; they are kept in events() as well.
  explicit BotLog(std::ostream* out = nullptr, bool goals = false) : out_(out), goals_(goals) {}
  // Compares the world with the last look and notes what changed.
  void observe(const BotView& view);
  void goal(const BotView& view, const std::string& what);
  void end(const BotView& view);
  // A new scene: what was seen of the last one is forgotten (the saved keys carry over).
  void sceneChanged();
  const std::vector<BotEvent>& events() const { return events_; }
  // The events of one kind.
  std::vector<BotEvent> of(const std::string& kind) const;
  // How many purchases were seen so far.
  size_t purchases() const { return purchases_; }

 private:
  void add(const BotView& view, const std::string& kind, const std::string& what, int count);
  std::ostream* out_;
  bool goals_;
  bool first_ = true;
  std::map<std::string, int, std::less<>> keys_;
  bool dead_ = false;
  const ch::SceneObject* foe_ = nullptr;
  std::set<const ch::SceneObject*> standing_;
  std::vector<BotEvent> events_;
  size_t purchases_ = 0;
};

}  // namespace bot
