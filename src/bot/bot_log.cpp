/*
 * Play is turned into events by comparing each look at the world with the state kept from the look
 * before. observe finds the differences, goal and end report what the caller tells them, and add
 * stamps each event with the view's time, stockpiles and level. The event is then written to the
 * stream, if there is one, and stored for events() and of().
 */
#include "bot/bot_log.h"

#include <cstdio>
#include <ostream>

#include "bot/bot_view.h"
#include "hero/player.h"
#include "platform/core/scene_object.h"

using namespace ch;

namespace bot {

namespace {
// What counts as bought: the pads' completion counts, the army panel's hires and levels, and
// the upgrade panel's steps.
const char* const kPurchaseKeys[] = {"throneplace", "barrack",     "woodhouse", "smithhouse", "fishhouse",  "mine",
                                     "factory",     "catapult",    "ballista",  "mageplace",  "tower1",     "tower2",
                                     "tower3",      "guard",       "house",     "zone",       "guardnum",   "guardlvl",
                                     "infantrynum", "infantrylvl", "archernum", "archerlvl",  "cavalrynum", "cavalrylvl",
                                     "swordupg",    "axeupg",      "armorupg",  "shieldupg",  "bowupg"};
// A JSON string of `text` (names and paths: quotes, backslashes and control characters escaped).
std::string jsonQuote(const std::string& text) {
  std::string s = "\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') {
      s += '\\';
      s += ch;
    } else if (static_cast<unsigned char>(ch) < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", ch);
      s += esc;
    } else {
      s += ch;
    }
  }
  return s + "\"";
}
}  // namespace

std::string BotEvent::json() const {
  std::string s = "{\"t\":";
  char num[32];
  std::snprintf(num, sizeof num, "%.2f", t);
  s += num;
  s += ",\"kind\":" + jsonQuote(kind);
  if (!what.empty()) s += ",\"what\":" + jsonQuote(what);
  // The remaining kinds pass 0 to add, so their count is left out.
  if (kind == "purchase" || kind == "zone" || kind == "tutorial" || kind == "level") s += ",\"count\":" + std::to_string(count);
  s += ",\"coin\":" + std::to_string(coin) + ",\"wood\":" + std::to_string(wood) + ",\"stone\":" + std::to_string(stone) +
       ",\"fish\":" + std::to_string(fish) + ",\"level\":" + std::to_string(level) + "}";
  return s;
}

void BotLog::add(const BotView& view, const std::string& kind, const std::string& what, int count) {
  const Purse p = view.purse();
  BotEvent e{view.time(), kind, what, count, p.coin, p.wood, p.stone, p.fish, view.savedInt("xplevel")};
  if (out_) *out_ << e.json() << '\n' << std::flush;
  if (kind == "purchase") ++purchases_;
  events_.push_back(std::move(e));
}

void BotLog::observe(const BotView& view) {
  auto watch = [&](const char* key, const char* kind) {
    const int v = view.savedInt(key);
    // By kind as well: "zone" is both a purchase (its pad) and a kind of its own.
    const std::string seen = std::string(kind) + ":" + key;
    auto it = keys_.find(seen);
    if (it == keys_.end()) {
      // The first look at a key only sets its baseline, so progress already saved is not reported
      // as new.
      keys_.emplace(seen, v);
    } else if (v != it->second) {
      // A drop is stored without an event. A count going 3, 2, 3 therefore reports the second 3
      // again.
      if (v > it->second) add(view, kind, kind == std::string("purchase") ? key : "", v);
      it->second = v;
    }
  };
  for (const char* key : kPurchaseKeys) watch(key, "purchase");
  watch("zone", "zone");
  watch("tut", "tutorial");
  watch("xplevel", "level");

  const bool dead = view.heroDead();
  if (dead && !dead_) add(view, "death", "", 0);
  dead_ = dead;
  const SceneObject* foe = view.lockedFoe();
  if (foe && foe != foe_) add(view, "fight", foe->path(), 0);
  // Losing the lock stores nullptr, so locking onto the same enemy again logs another fight.
  foe_ = foe;

  // A fall is an enemy that stood at the last look, does not stand now and is still active. One
  // that was merely switched off is not counted. The comparison must come before standing_ is
  // replaced.
  std::set<const SceneObject*> standing;
  for (SceneObject* e : view.enemies()) standing.insert(e);
  if (!first_)
    for (const SceneObject* e : standing_)
      if (!standing.count(e) && e->activeInHierarchy()) add(view, "fall", e->path(), 0);
  standing_ = std::move(standing);
  first_ = false;
}

void BotLog::goal(const BotView& view, const std::string& what) {
  if (goals_) add(view, "goal", what, 0);
}

// Call this before observing another scene: standing_ holds raw pointers that observe
// dereferences.
void BotLog::sceneChanged() {
  first_ = true;
  foe_ = nullptr;
  standing_.clear();
}

void BotLog::end(const BotView& view) { add(view, "end", "", 0); }

std::vector<BotEvent> BotLog::of(const std::string& kind) const {
  std::vector<BotEvent> out;
  for (const BotEvent& e : events_)
    if (e.kind == kind) out.push_back(e);
  return out;
}

}  // namespace bot
