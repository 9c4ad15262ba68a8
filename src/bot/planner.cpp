#include "bot/planner.h"

#include <algorithm>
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
  // Gear, now and then, when the purse is full enough: the smithy's panel, armour, sword and
  // shield first (the later camps hit hard), then closed again.
  ButtonView smithy;
  if (c.view.purse().coin >= shoppingPurse && now >= nextShopping_ && c.view.findButton("Button", "Upgrade Access", smithy)) {
    nextShopping_ = now + shoppingEvery;
    std::vector<GoalPtr> steps;
    steps.push_back(std::make_unique<Tap>("Button", "Upgrade Access"));
    for (const char* item : {"Armour", "Sword", "Shield", "Armour", "Sword"}) {
      steps.push_back(std::make_unique<Rest>(0.3));
      steps.push_back(std::make_unique<Tap>("Buy", std::string("Rows/") + item));
    }
    steps.push_back(std::make_unique<Rest>(0.3));
    steps.push_back(std::make_unique<Tap>("Close", "Upgrade Panel"));
    return std::make_unique<Sequence>("buy gear", std::move(steps));
  }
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
  // Nothing affordable: gather for the cheapest pads, in order.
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
      if (purse.coin > 0 && v.wood <= purse.wood && v.stone <= purse.stone) {
        lastTarget_ = v.object;
        return std::make_unique<PayPad>(*v.pad);
      }
    }
  }
  return nullptr;
}

}  // namespace bot
