/*
 * Keeps books on coins, logs and stones while a scene is played, and writes a fault line when the
 * purse moves in a way that pads, panels, tokens and workers do not explain. The constructor notes
 * the pads, tokens and price lists it finds and their opening state. Each observe() compares the
 * present state with the last one seen, works out what was spent and what came in, and keeps the
 * present state as the base for the next call. It sees differences alone, so it belongs after
 * every frame: changes that cancel out between two calls go unnoticed.
 */
#include "support/ledger.h"

#include <cstdio>

#include "building/unlocker.h"
#include "combat/armyupg.h"
#include "economy/coindrop.h"
#include "economy/rocks.h"
#include "economy/wood.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/prefs/preference_store.h"
#include "progress/levelloader.h"
#include "progression/playerupg.h"
#include "workers/miner.h"
#include "workers/woodcutter.h"

namespace ch::test {

namespace {
// Indexed by Resource, so the order must follow that enum, as must the keys in purse().
const char* const kNames[] = {"coins", "logs", "stones"};

// A saved integer, or its new-game value when it was never saved.
int saved(const PreferenceStore& store, const std::string& key) {
  for (const auto& row : LevelLoader::table())
    if (row.key == key) return store.getInt(key, static_cast<int>(row.defaultValue));
  return store.getInt(key, 0);
}

// A price list's entry, or 0 past its end (nothing is sold there).
long priceAt(const std::vector<int>& list, int index) {
  // The lower bound matters too: a level rising from 0 asks for index -1.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : 0;
}
}  // namespace

// The lists are filled from the objects present now, and plain pointers are kept, so those objects
// must outlive the last observe().
Ledger::Ledger(Scene& scene) : scene_(scene), store_(scene.runtime().service<PreferenceStore>()) {
  scene.forEachObject([&](SceneObject& o) {
    for (auto* p : o.getComponents<unlocker>())
      pads_.push_back({p, {p->neededcoin, p->neededwood, p->neededrock}, p->object().activeInHierarchy()});
    for (auto* t : o.getComponents<coindrop>()) tokens_.push_back({t, coins});
    for (auto* t : o.getComponents<wood>()) tokens_.push_back({t, logs});
    for (auto* t : o.getComponents<rocks>()) tokens_.push_back({t, stones});
    if (!army_) army_ = o.getComponent<ArmyUpg>();
    if (!smithy_) smithy_ = o.getComponent<playerUpg>();
  });
  flying_.resize(tokens_.size());
  for (size_t i = 0; i < tokens_.size(); ++i) flying_[i] = tokens_[i].first->gopl;
  for (int r = 0; r < 3; ++r) columns_[r].start = columns_[r].now = purse(static_cast<Resource>(r));
  long ignored[3] = {0, 0, 0};
  panelPayments(ignored);  // the counts the run starts from
}

int Ledger::purse(Resource r) const {
  static const char* const keys[] = {"coin", "wood", "rock"};
  return saved(store_, keys[r]);
}

// Each key's last value is kept in keys_, and every step up since then is priced on its own: a
// count going from 2 to 4 charges entries 2 and 3. A key seen for the first time is just recorded,
// and a fall costs nothing. Calling this twice in one frame would find no payments the second
// time.
void Ledger::panelPayments(long (&paid)[3]) {
  // What a count or level going up cost, from the price the panel asked at the old value.
  auto step = [&](const std::string& key, auto price) {
    const int now = saved(store_, key);
    auto it = keys_.find(key);
    if (it != keys_.end())
      for (int v = it->second; v < now; ++v) price(v);
    keys_[key] = now;
  };
  if (army_) {
    struct Kind {
      const char* name;
      const std::vector<int>& hire;
      const std::vector<int>& up;
      Resource pays;
    };
    const Kind kinds[] = {{"guard", army_->guardcosts, army_->guardupcosts, logs},
                          {"infantry", army_->infantrycosts, army_->infantryupcosts, stones},
                          {"archer", army_->archercosts, army_->archerupcosts, logs},
                          {"cavalry", army_->cavalrycosts, army_->cavalryupcosts, stones}};
    for (const Kind& k : kinds) {
      step(std::string(k.name) + "num", [&](int v) { paid[coins] += priceAt(k.hire, v); });
      // Levels count from 1, so going from level 1 to 2 costs entry 0. Hiring above, and the
      // smithy's items below, use the old value itself as the index.
      step(std::string(k.name) + "lvl", [&](int v) { paid[k.pays] += priceAt(k.up, v - 1); });
    }
  }
  if (smithy_) {
    const std::pair<const char*, const std::vector<int>*> items[] = {{"swordupg", &smithy_->swordupcosts},
                                                                     {"axeupg", &smithy_->axeupcosts},
                                                                     {"armorupg", &smithy_->armorupcosts},
                                                                     {"shieldupg", &smithy_->shieldupcosts},
                                                                     {"bowupg", &smithy_->bowupcosts}};
    // The list is copied into a capture of its own because a C++17 lambda may not capture a
    // structured binding directly.
    for (const auto& [key, list] : items) step(key, [&, list = list](int v) { paid[coins] += priceAt(*list, v); });
  }
}

void Ledger::observe() {
  long pads[3] = {0, 0, 0}, panels[3] = {0, 0, 0}, landed[3] = {0, 0, 0};
  for (PadSeen& s : pads_) {
    const int now[3] = {s.pad->neededcoin, s.pad->neededwood, s.pad->neededrock};
    const bool active = s.pad->object().activeInHierarchy();
    // A pad asks its full price again as it goes: one that went this frame with at most one
    // of each still due took that last one and was finished; with more due, what was paid
    // into it is gone.
    const bool reset = s.active && !active && (now[0] > s.remaining[0] || now[1] > s.remaining[1] || now[2] > s.remaining[2]);
    if (reset && (s.remaining[0] > 1 || s.remaining[1] > 1 || s.remaining[2] > 1)) {
      char line[200];
      std::snprintf(line, sizeof line, "t=%.2f: %s went with %d coins, %d logs and %d stones still due; what it was paid is lost",
                    scene_.time(), s.pad->object().path().c_str(), s.remaining[0], s.remaining[1], s.remaining[2]);
      faults_.push_back(line);
    }
    for (int r = 0; r < 3; ++r) {
      // With 40 due before and 37 now, 3 were paid. On a reset the new figure is the full price
      // again, so the last known remainder counts instead, and the next line books it only if it
      // was the final one.
      const int paid = reset ? s.remaining[r] : std::max(0, s.remaining[r] - now[r]);  // a price going up: asked again
      if (paid > 0 && (reset ? s.remaining[r] <= 1 : true)) {
        pads[r] += paid;
        paidInto_[s.pad->object().path()] += paid;
      }
      s.remaining[r] = now[r];
    }
    s.active = active;
  }
  panelPayments(panels);
  for (size_t i = 0; i < tokens_.size(); ++i) {
    const bool flying = tokens_[i].first->gopl;
    // A token lands in the frame its flag drops, so one that takes off and lands between two calls
    // is missed.
    if (flying_[i] && !flying) ++landed[tokens_[i].second];
    flying_[i] = flying;
  }
  for (int r = 0; r < 3; ++r) {
    Column& c = columns_[r];
    const int now = purse(static_cast<Resource>(r));
    // Spending is added back to the purse's change to find the income: a purse going from 100 to
    // 97 while a pad took 5 means 2 came in.
    const long in = (now - c.now) + pads[r] + panels[r];
    char line[200];
    if (in < 0) {
      std::snprintf(line, sizeof line, "t=%.2f: %ld %s left the purse, the pads took %ld and the panels %ld", scene_.time(),
                    c.now - now, kNames[r], pads[r], panels[r]);
      faults_.push_back(line);
    } else if (in < landed[r]) {
      std::snprintf(line, sizeof line, "t=%.2f: %ld %s landed on the hero, %ld reached the books", scene_.time(), landed[r],
                    kNames[r], in);
      faults_.push_back(line);
    } else {
      // Logs and stones come in by tokens or by a worker's whole load.
      const long lumps = in - landed[r];
      // Coins have no worker's load; a load of 1 divides any amount, so extra coins pass this
      // test.
      const long load = r == logs ? woodcutter::delivery : r == stones ? miner::delivery : 1;
      if (lumps % load != 0) {
        std::snprintf(line, sizeof line, "t=%.2f: %ld %s came in besides %ld tokens, not whole loads of %ld", scene_.time(),
                      lumps, kNames[r], landed[r], load);
        faults_.push_back(line);
      }
    }
    c.in += std::max(in, 0L);
    c.tokens += landed[r];
    c.pads += pads[r];
    c.panels += panels[r];
    // The base moves on even after a fault, so one mismatch is reported once and not again on each
    // later call.
    c.now = now;
  }
}

}  // namespace ch::test
