#include "bot/planner.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "bot/bot_view.h"
#include "bot/goals.h"
#include "building/unlocker.h"
#include "economy/chest.h"
#include "economy/rock.h"
#include "economy/tree.h"
#include "enemies/machinepl.h"
#include "enemies/mage.h"
#include "enemies/outpost.h"
#include "platform/core/scene_object.h"
#include "workers/taxpeasant.h"

using namespace ch;

namespace bot {

bool Planner::shunned(const SceneObject* target, double now) const {
  auto it = shunned_.find(target);
  return it != shunned_.end() && it->second.until > now;
}

void Planner::failed(const SceneObject* target, double now) {
  Shunned& s = shunned_[target];
  s.until = now + coolDown * static_cast<double>(1 << std::min(s.times, 5));
  ++s.times;
}

namespace {
// The nearest of `things` (components on scene objects) that is not passed over.
template <class T>
SceneObject* nearest(const std::vector<T*>& things, const Vec3& from, const Planner& p, double now) {
  SceneObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (T* t : things) {
    SceneObject* o = &t->object();
    if (p.shunned(o, now)) continue;
    float d = groundDistance(from, o->position());
    if (d < bestDistance) {
      bestDistance = d;
      best = o;
    }
  }
  return best;
}
}  // namespace

GoalPtr Planner::next(Context& c) {
  lastTarget_ = nullptr;
  if (!lastPurchase_) lastPurchase_ = c.view.time();  // the stall clock starts with the bot
  int step = 0;
  if (c.view.tutorialGoal(step)) return std::make_unique<FollowArrow>();
  const Vec3 hero = c.view.heroPosition();
  // A wreck the purse can rebuild at once comes before the raiders that wrecked it.
  for (const PadView& v : c.view.pads())
    if (v.rebuilds && v.affordable(c.view.purse()) && !shunned(v.object, c.view.time())) {
      lastTarget_ = v.object;
      return std::make_unique<PayPad>(*v.pad);
    }
  // The nearest raider not given up on: one the hero cannot reach (behind a wall, on the
  // water) must not hold the bot for good.
  SceneObject* foe = nullptr;
  float best = fightRadius;
  for (SceneObject* e : c.view.enemies()) {
    const float d = groundDistance(hero, e->position());
    if (d < best && !shunned(e, c.view.time())) {
      best = d;
      foe = e;
    }
  }
  if (foe) {
    lastTarget_ = foe;
    return std::make_unique<Fight>(fightRadius, foe);
  }
  if (GoalPtr g = errand(c)) return g;
  if (GoalPtr g = economy(c)) return g;
  return std::make_unique<Rest>(1.0);
}

GoalPtr Planner::errand(Context& c) {
  const double now = c.view.time();
  // The captive mage: walk into it (the captors around it are fought on the way).
  for (mage* m : c.view.mages())
    if (m->object().activeInHierarchy() && !m->folpl && !shunned(&m->object(), now)) {
      lastTarget_ = &m->object();
      return std::make_unique<Chase>(
          m->object(), [m] { return m->folpl; }, "free " + m->object().path(), 0.3f, 60.0);
    }
  // The next outpost, while a catapult stands to bring it down.
  outpost* next = nullptr;
  for (outpost* o : c.view.outposts())
    if (o->object().activeInHierarchy() && (!next || o->outpostnum < next->outpostnum)) next = o;
  if (!next || shunned(&next->object(), now)) return nullptr;
  machinePL* best = nullptr;
  for (machinePL* m : c.view.machines())
    if (m->catapult && !m->dead && m->object().activeInHierarchy() &&
        (!best || groundDistance(m->object().position(), next->object().position()) <
                      groundDistance(best->object().position(), next->object().position())))
      best = m;
  if (!best) return nullptr;
  lastTarget_ = &next->object();
  return std::make_unique<Siege>(*best, *next);
}

GoalPtr Planner::economy(Context& c) {
  const double now = c.view.time();
  const Vec3 hero = c.view.heroPosition();
  const Purse purse = c.view.purse();
  std::vector<PadView> pads = c.view.pads();
  pads.erase(std::remove_if(pads.begin(), pads.end(), [&](const PadView& v) { return shunned(v.object, now); }), pads.end());
  // A wreck to rebuild first (a fallen tower leaves the kingdom open); then the cheapest;
  // between equals the nearer.
  std::stable_sort(pads.begin(), pads.end(), [&](const PadView& a, const PadView& b) {
    if (a.rebuilds != b.rebuilds) return a.rebuilds;
    if (a.total() != b.total()) return a.total() < b.total();
    return groundDistance(hero, a.object->position()) < groundDistance(hero, b.object->position());
  });
  for (const PadView& v : pads)
    if (v.affordable(purse)) {
      lastTarget_ = v.object;
      return std::make_unique<PayPad>(*v.pad);
    }
  // Nothing affordable: the panels, with what the cheapest pad does not need.
  Purse reserve;
  if (!pads.empty()) reserve = Purse{pads.front().coin, pads.front().wood, pads.front().stone, 0};
  if (GoalPtr g = shopping(c, reserve)) return g;
  const bool keepCoins = savingCoins(c.view);
  // Then gather for the cheapest pads, in order.
  for (const PadView& v : pads) {
    if (v.wood > purse.wood)
      if (SceneObject* t = nearest(c.view.trees(), hero, *this, now)) {
        lastTarget_ = t;
        return std::make_unique<Work>(*t);
      }
    if (v.stone > purse.stone)
      if (SceneObject* r = nearest(c.view.rocks(), hero, *this, now)) {
        lastTarget_ = r;
        return std::make_unique<Work>(*r);
      }
    if (v.coin > purse.coin) {
      if (SceneObject* box = nearest(c.view.chests(), hero, *this, now)) {
        lastTarget_ = box;
        auto* lid = box->getComponent<chest>();
        return std::make_unique<Chase>(
            *box, [lid] { return lid->opened() || !lid->object().activeInHierarchy(); }, "open " + box->path(), 0.3f, 25.0);
      }
      if (SceneObject* p = nearest(c.view.peasants(), hero, *this, now)) {
        lastTarget_ = p;
        return goalFor(c, *p);
      }
      // Part of the price now: what is paid stays paid.
      if (purse.coin > 0 && v.wood <= purse.wood && v.stone <= purse.stone && !keepCoins) {
        lastTarget_ = v.object;
        return std::make_unique<PayPad>(*v.pad);
      }
    }
  }
  return nullptr;
}

// ---- the panels ----

namespace {
// The panels the bot shops at: the button that opens each, and a part of its path.
struct PanelDoor {
  const char* openerName;
  const char* openerWithin;
  const char* panel;
  bool army;  // hires soldiers: wants the barracks
};
constexpr PanelDoor kPanels[] = {{"Open", "HUD/Army", "Army/Panel", true},
                                 {"Button", "Upgrade Access", "Upgrade Access/Upgrade Panel", false}};
constexpr const char* kSoldierKinds[] = {"guard", "infantry", "archer", "cavalry"};

std::string lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}
}  // namespace

int Planner::armySize(const BotView& view) {
  int n = 0;
  for (const char* kind : kSoldierKinds) n += std::max(0, view.savedInt(std::string(kind) + "num"));
  return n;
}

int Planner::armyWant(const BotView& view) { return view.savedInt("barrack") >= 1 ? std::max(1, view.savedInt("zone")) : 0; }

bool Planner::savingCoins(const BotView& view) const {
  if (armySize(view) >= armyWant(view)) return false;
  auto it = book_.find(kPanels[0].panel);
  if (it == book_.end()) return false;
  int cheapest = std::numeric_limits<int>::max();
  for (const Offer& o : it->second)
    if (o.action == "Hire" && o.price.pays == PriceCard::Pays::coin) cheapest = std::min(cheapest, o.price.amount);
  return cheapest != std::numeric_limits<int>::max() && view.purse().coin < cheapest;
}

const Offer* Planner::choose(const BotView& view, const std::string& panel, const std::vector<Offer>& shown, const Purse& purse,
                             const Purse& reserve) const {
  const bool stalled = lastPurchase_ && view.time() - *lastPurchase_ >= stallTime;
  const bool army = panel == kPanels[0].panel;
  const bool shortOfSoldiers = army && armySize(view) < armyWant(view);
  const Offer* best = nullptr;
  int bestRank = 0;
  for (const Offer& o : shown) {
    const bool spare = purse.of(o.price.pays) - reserve.of(o.price.pays) >= o.price.amount;
    // Small beside what the cheapest pad still asks: bought while saving, it barely delays it.
    const bool small = o.price.amount * 4 <= reserve.of(o.price.pays);
    const bool filler = stalled && small;
    bool want = false;
    int rank = 1;
    if (army && o.action == "Hire") {
      want = shortOfSoldiers || filler;
      rank = shortOfSoldiers ? 0 : 1;  // the soldier the army lacks first
    } else if (army) {
      // A level for a kind the army has soldiers of.
      want = view.savedInt(lower(o.row) + "num") > 0 && (spare || filler);
    } else {
      want = spare || filler;
    }
    if (!want) continue;
    if (!best || rank < bestRank || (rank == bestRank && o.price.amount < best->price.amount)) {
      best = &o;
      bestRank = rank;
    }
  }
  return best;
}

GoalPtr Planner::shopping(Context& c, const Purse& reserve) {
  const double now = c.view.time();
  const Purse purse = c.view.purse();
  const int look = c.view.savedInt("xplevel") * 100 + c.view.savedInt("zone");
  for (const PanelDoor& door : kPanels) {
    if (door.army && c.view.savedInt("barrack") < 1) continue;
    if (now < nextVisit_[door.panel]) continue;
    ButtonView opener;
    if (!c.view.findButton(door.openerName, door.openerWithin, opener)) continue;
    // Looked at again when the hero's level or the zone has changed (a lock gone); else only
    // when what was seen there is worth buying now.
    bool go = lookedAt_.find(door.panel) == lookedAt_.end() || lookedAt_[door.panel] != look;
    if (!go) {
      std::vector<Offer> payable;
      for (const Offer& o : book_[door.panel])
        if (purse.pays(o.price)) payable.push_back(o);
      go = choose(c.view, door.panel, payable, purse, reserve) != nullptr;
    }
    if (!go) continue;
    nextVisit_[door.panel] = now + visitEvery;
    lookedAt_[door.panel] = look;
    const BotView* view = &c.view;
    const std::string panel = door.panel;
    return std::make_unique<Shop>(
        door.openerName, door.openerWithin, panel,
        [this, view, panel, reserve](const std::vector<Offer>& shown, const Purse& p) {
          return choose(*view, panel, shown, p, reserve);
        },
        [this](const std::string& at, const std::vector<Offer>& shown) { book_[at] = shown; });
  }
  return nullptr;
}

}  // namespace bot
