#include "bot/planner.h"

#include <algorithm>
#include <limits>

#include "bot/bot_view.h"
#include "bot/goals.h"
#include "building/unlocker.h"
#include "economy/chest.h"
#include "economy/rock.h"
#include "economy/tree.h"
#include "platform/core/scene_object.h"
#include "workers/taxpeasant.h"

using namespace ch;

namespace bot {

bool Planner::shunned(const SceneObject* target, double now) const {
  auto it = shunned_.find(target);
  return it != shunned_.end() && it->second > now;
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
  for (SceneObject* e : c.view.enemies())
    if (groundDistance(hero, e->position()) < fightRadius) return std::make_unique<Fight>(fightRadius);
  if (GoalPtr g = economy(c)) return g;
  return std::make_unique<Rest>(1.0);
}

GoalPtr Planner::economy(Context& c) {
  const double now = c.view.time();
  const Vec3 hero = c.view.heroPosition();
  const Purse purse = c.view.purse();
  std::vector<PadView> pads = c.view.pads();
  pads.erase(std::remove_if(pads.begin(), pads.end(), [&](const PadView& v) { return shunned(v.object, now); }), pads.end());
  // Cheapest first; between equals the nearer.
  std::stable_sort(pads.begin(), pads.end(), [&](const PadView& a, const PadView& b) {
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
        return std::make_unique<Chase>(*box, [lid] { return lid->opened() || !lid->object().activeInHierarchy(); },
                                       "open " + box->path(), 0.3f, 25.0);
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
