#include "bot/goals.h"

#include <algorithm>
#include <cmath>

#include "bot/bot_view.h"
#include "bot/hand.h"
#include "building/unlocker.h"
#include "combat/combatant.h"
#include "economy/rock.h"
#include "economy/tree.h"
#include "enemies/machinepl.h"
#include "enemies/outpost.h"
#include "platform/core/scene_object.h"
#include "platform/nav/navigation.h"
#include "workers/taxpeasant.h"

using namespace ch;

namespace bot {

namespace {
// How far the finger is pushed from where it went down: past the joystick's largest offset,
// so the hero runs.
constexpr float kPush = 120.f;
// Corners of a path closer than this count as passed.
constexpr float kCornerReach = 0.4f;
// Farther than this from the leg being walked, the hero was pushed off the path.
constexpr float kOffPath = 1.5f;
// A walk that gains less than this in a second is stuck.
constexpr float kStuckGain = 0.3f;

Vec3 flat(const Vec3& v) { return Vec3(v.x, 0.f, v.z); }

// A spot for the finger to go down on: low in the middle of the screen, or the first of a
// few others that no interface element covers.
Vec2 anchorFor(const BotView& view) {
  const Vec2 size = view.screenSize();
  static constexpr float spots[][2] = {{0.5f, 0.62f}, {0.5f, 0.45f}, {0.35f, 0.6f}, {0.65f, 0.6f}, {0.5f, 0.75f}, {0.3f, 0.4f}};
  for (const auto& s : spots) {
    Vec2 p(size.x * s[0], size.y * s[1]);
    if (!view.overInterface(p)) return p;
  }
  return Vec2(size.x * 0.5f, size.y * 0.62f);
}

// Done once `finished` holds, failed `timeout` seconds after the first look; the finger lifted.
std::optional<Goal::Status> ended(Context& c, std::optional<double>& started, const std::function<bool()>& finished,
                                  double timeout) {
  const double now = c.view.time();
  if (!started) started = now;
  if (finished()) {
    c.hand.lift();
    return Goal::Status::Done;
  }
  if (now - *started > timeout) {
    c.hand.lift();
    return Goal::Status::Failed;
  }
  return std::nullopt;
}

float distanceToLeg(const Vec3& p, const Vec3& a, const Vec3& b) {
  Vec3 ab = flat(b - a), ap = flat(p - a);
  float len2 = ab.x * ab.x + ab.z * ab.z;
  float t = len2 > 1e-6f ? std::clamp((ap.x * ab.x + ap.z * ab.z) / len2, 0.f, 1.f) : 0.f;
  return magnitude(ap - ab * t);
}
}  // namespace

float groundDistance(const Vec3& a, const Vec3& b) { return magnitude(flat(a - b)); }

void steerAlong(Context& c, const Vec3& way) {
  Vec3 w = normalized(flat(way));
  if (magnitude(w) == 0.f) {
    c.hand.lift();
    return;
  }
  Vec3 forward, right;
  c.view.cameraAxes(forward, right);
  // The joystick walks forward * up + right * across, with the screen's y pointing down.
  const float across = w.x * right.x + w.z * right.z;
  const float up = w.x * forward.x + w.z * forward.z;
  c.hand.steer(c.hand.down() ? Vec2(0.f) : anchorFor(c.view), Vec2(across, -up) * kPush);
}

// ---- WalkTo ----

WalkTo::WalkTo(const Vec3& point, float tolerance, double timeout) : point_(point), tolerance_(tolerance), timeout_(timeout) {}

std::string WalkTo::name() const {
  char text[64];
  std::snprintf(text, sizeof text, "walk to %.1f, %.1f", point_.x, point_.z);
  return text;
}

void WalkTo::retarget(const Vec3& point) {
  if (groundDistance(point, point_) > 0.05f) replan_ = true;
  point_ = point;
}

void WalkTo::plan(Context& c) {
  corners_.clear();
  corner_ = 0;
  Navigation& nav = c.view.navigation();
  if (nav.hasMesh()) {
    Navigation::Path path = nav.findPath(c.view.heroPosition(), point_);
    if (path.status != Navigation::Path::Status::None) corners_ = path.corners;
  }
  // The last leg runs on to the point itself, where the mesh stops short of it.
  if (corners_.empty() || groundDistance(corners_.back(), point_) > 0.05f) corners_.push_back(point_);
  // The first corner is where the hero stands.
  if (corners_.size() > 1 && groundDistance(corners_.front(), c.view.heroPosition()) < kCornerReach) corner_ = 1;
}

Goal::Status WalkTo::tick(Context& c) {
  const double now = c.view.time();
  const Vec3 hero = c.view.heroPosition();
  if (!started_) {
    started_ = now;
    checkAt_ = now + 1.0;
    checkFrom_ = hero;
    plan(c);
  }
  if (groundDistance(hero, point_) <= tolerance_) {
    c.hand.lift();
    return Status::Done;
  }
  if (replan_) {
    replan_ = false;
    plan(c);
  }
  if (now - *started_ > timeout_) {
    c.hand.lift();
    return Status::Failed;
  }
  if (!c.view.joystickOn()) return Status::Running;  // a card holds the hero; the planner closes it
  while (corner_ + 1 < corners_.size() && groundDistance(hero, corners_[corner_]) < kCornerReach) ++corner_;
  const Vec3 from = corner_ > 0 ? corners_[corner_ - 1] : checkFrom_;
  if (distanceToLeg(hero, from, corners_[corner_]) > kOffPath) plan(c);
  if (now >= checkAt_) {
    if (groundDistance(hero, checkFrom_) < kStuckGain) {
      // Against something the mesh does not show (a villager, a soldier, a fresh wall): plan
      // again, and every other time step aside for a moment, as a player slides round it.
      ++stuck_;
      plan(c);
      if (stuck_ % 2 == 0) {
        Vec3 ahead = normalized(flat(corners_[corner_] - hero));
        sidestep_ = (stuck_ % 4 == 0) ? Vec3(-ahead.z, 0.f, ahead.x) : Vec3(ahead.z, 0.f, -ahead.x);
        sidestepUntil_ = now + 0.5;
      }
    }
    checkAt_ = now + 1.0;
    checkFrom_ = hero;
  }
  steerAlong(c, now < sidestepUntil_ ? sidestep_ : corners_[corner_] - hero);
  return Status::Running;
}

// ---- Work ----

Work::Work(SceneObject& target) : target_(target), walk_(target.position(), 0.f, 30.0) {}

std::string Work::name() const { return "work " + target_.path(); }

int Work::hitsLeft() const {
  if (auto* t = target_.getComponent<tree>()) return BotView::standing(t) ? t->cutnum : 0;
  if (auto* r = target_.getComponent<Rock>()) return BotView::standing(r) ? r->cutnum : 0;
  return 0;
}

Goal::Status Work::tick(Context& c) {
  const double now = c.view.time();
  const int hits = hitsLeft();
  if (hits == 0) {
    c.hand.lift();
    return Status::Done;
  }
  if (hits != lastHits_) {
    lastHits_ = hits;
    lastProgress_ = now;
  }
  if (now - lastProgress_ > 15.0) {
    c.hand.lift();
    return Status::Failed;
  }
  if (c.view.worked() == &target_) {
    c.hand.lift();  // the hero swings; walking on would only shuffle it about
    return Status::Running;
  }
  return walk_.tick(c) == Status::Failed ? Status::Failed : Status::Running;
}

// ---- PayPad ----

PayPad::PayPad(unlocker& pad) : pad_(pad), walk_(pad.object().position(), 0.35f, 40.0) {}

std::string PayPad::name() const { return "pay " + pad_.object().path(); }

Goal::Status PayPad::tick(Context& c) {
  const double now = c.view.time();
  const PadView v = c.view.padView(&pad_);
  if (!pad_.object().activeInHierarchy() || v.total() == 0) {
    c.hand.lift();
    return Status::Done;
  }
  if (!onPad_) {
    Status s = walk_.tick(c);
    if (s == Status::Failed) return s;
    if (s == Status::Running) return s;
    onPad_ = true;
    lastPaid_ = now;
    lastDue_ = v.total();
  }
  c.hand.lift();
  if (v.total() != lastDue_) {
    lastDue_ = v.total();
    lastPaid_ = now;
    paidAny_ = true;
  }
  if (groundDistance(c.view.heroPosition(), pad_.object().position()) > 1.0f) {
    onPad_ = false;  // pushed off: back on
    walk_ = WalkTo(pad_.object().position(), 0.35f, 20.0);
  }
  // The purse is out of something the pad still asks: standing on would only feed it the
  // mine's coins one by one while nothing else gets done.
  const Purse purse = c.view.purse();
  if ((v.coin > 0 && purse.coin == 0) || (v.wood > 0 && purse.wood == 0) || (v.stone > 0 && purse.stone == 0))
    return Status::Done;
  // Nothing drawn for a while: what the purse holds is not what the pad still asks (done), or
  // the pad takes nothing from where the hero can stand (failed: something covers it).
  if (now - lastPaid_ <= 1.5) return Status::Running;
  return paidAny_ ? Status::Done : Status::Failed;
}

// ---- Chase ----

Chase::Chase(SceneObject& target, std::function<bool()> finished, std::string what, float stay, double timeout)
    : target_(target), finished_(std::move(finished)), what_(std::move(what)), stay_(stay), timeout_(timeout),
      walk_(target.position(), 0.f, timeout) {}

Goal::Status Chase::tick(Context& c) {
  const double now = c.view.time();
  if (auto end = ended(c, started_, finished_, timeout_)) return *end;
  const Vec3 hero = c.view.heroPosition(), there = target_.position();
  const float d = groundDistance(hero, there);
  if (d <= stay_) {
    c.hand.lift();  // close enough: the hero strikes by itself
    return Status::Running;
  }
  if (d < 3.f) {
    if (c.view.joystickOn()) steerAlong(c, there - hero);
    return Status::Running;
  }
  // Re-planned towards where the target is now once a second; what the walk learnt of being
  // stuck (a wall the mesh does not show) is kept.
  if (now >= replanAt_) {
    walk_.retarget(there);
    replanAt_ = now + 1.0;
  }
  walk_.tick(c);
  return Status::Running;
}

// ---- Tax ----

Tax::Tax(TaxPeasant& villager)
    : villager_(villager),
      chase_(
          villager.object(), [&villager] { return !BotView::standing(&villager); }, "tax " + villager.object().path(), 0.3f),
      lastBag_(villager.hitnum) {}

Goal::Status Tax::tick(Context& c) {
  const double now = c.view.time();
  if (lastPunch_ < 0 || villager_.hitnum != lastBag_) {
    lastPunch_ = now;
    lastBag_ = villager_.hitnum;
  }
  const Vec3 hero = c.view.heroPosition(), there = villager_.object().position();
  // Leaning on it this long without a punch: the bump that starts one is over.
  if (now >= backUntil_ && now - lastPunch_ > 1.5 && groundDistance(hero, there) < 1.2f) {
    backUntil_ = now + 0.4;
    lastPunch_ = now;
  }
  if (now < backUntil_) {
    if (c.view.joystickOn()) steerAlong(c, hero - there);
    return Status::Running;
  }
  return chase_.tick(c);
}

// ---- Tap ----

Tap::Tap(std::string button, std::string within) : button_(std::move(button)), within_(std::move(within)) {}

Goal::Status Tap::tick(Context& c) {
  if (tapped_) return c.hand.tapping() ? Status::Running : Status::Done;
  ButtonView b;
  if (!c.view.findButton(button_, within_, b)) return Status::Failed;
  c.hand.tap(b.rect.center());
  tapped_ = true;
  return Status::Running;
}

Goal::Status Sequence::tick(Context& c) {
  while (at_ < steps_.size()) {
    if (steps_[at_]->tick(c) == Status::Running) return Status::Running;
    ++at_;
  }
  return Status::Done;
}

// ---- Shop ----

Shop::Shop(std::string openerName, std::string openerWithin, std::string panel, Choice choose, Seen seen)
    : openerName_(std::move(openerName)), openerWithin_(std::move(openerWithin)), panel_(std::move(panel)),
      choose_(std::move(choose)), seen_(std::move(seen)) {}

std::vector<Offer> Shop::offers(const BotView& view, const std::string& panel) {
  std::vector<Offer> out;
  for (const ButtonView& b : view.findButtons({}, panel)) {
    Offer o{b.object->path(), b.object->parent() ? b.object->parent()->name() : std::string(), b.object->name(), {}};
    if (view.priceCard(b, o.price)) out.push_back(std::move(o));
  }
  return out;
}

Goal::Status Shop::tick(Context& c) {
  if (sub_) {
    const Status s = sub_->tick(c);
    if (s == Status::Running) return s;
    sub_.reset();
  }
  // A panel is open while its Close button shows.
  ButtonView close;
  const bool open = c.view.findButton("Close", panel_, close);
  switch (stage_) {
    case Stage::open:
      if (open) {
        stage_ = Stage::settle;
      } else {
        if (opened_) return Status::Failed;  // tapped, and still nothing shows
        opened_ = true;
        sub_ = std::make_unique<Tap>(openerName_, openerWithin_);
      }
      return Status::Running;
    case Stage::settle:
      // A moment for the panel's figures (and the purse) to show the last tap.
      sub_ = std::make_unique<Rest>(0.3);
      stage_ = Stage::look;
      return Status::Running;
    case Stage::look: {
      if (!open) return Status::Done;  // closed under it (a story card, a fall)
      const std::vector<Offer> shown = offers(c.view, panel_);
      const Purse purse = c.view.purse();
      if (!pending_.empty()) {
        if (purse.coin == before_.coin && purse.wood == before_.wood && purse.stone == before_.stone) refused_.insert(pending_);
        pending_.clear();
      }
      // What a tap refused (a kind all hired, whose card still shows its last price) is not
      // remembered as on offer.
      std::vector<Offer> onOffer, payable;
      for (const Offer& o : shown)
        if (!refused_.count(o.path)) onOffer.push_back(o);
      if (seen_) seen_(panel_, onOffer);
      for (const Offer& o : onOffer)
        if (purse.pays(o.price)) payable.push_back(o);
      const Offer* pick = taps_ < 8 ? choose_(payable, purse) : nullptr;
      if (!pick) {
        stage_ = Stage::close;
        return Status::Running;
      }
      ++taps_;
      pending_ = pick->path;
      before_ = purse;
      const size_t slash = pick->path.rfind('/');
      sub_ = std::make_unique<Tap>(slash == std::string::npos ? pick->path : pick->path.substr(slash + 1), pick->path);
      stage_ = Stage::settle;
      return Status::Running;
    }
    case Stage::close:
      if (!open) return Status::Done;
      sub_ = std::make_unique<Tap>("Close", panel_);
      stage_ = Stage::done;
      return Status::Running;
    case Stage::done:
      break;
  }
  return open ? Status::Failed : Status::Done;
}

GoalPtr closeStoryCard() { return std::make_unique<Tap>("Close", "Stories"); }

// ---- Siege ----

Siege::Siege(machinePL& catapult, outpost& target) : catapult_(catapult), target_(target) {}

std::string Siege::name() const { return "siege " + target_.object().path(); }

Vec3 Siege::standPoint(const Vec3& at) {
  Vec3 home(-at.x, 0.f, -at.z);  // towards the kingdom's middle
  const float len = std::sqrt(home.x * home.x + home.z * home.z);
  if (len < 1e-3f) return at;
  return Vec3(at.x + home.x / len * standOff, 0.f, at.z + home.z / len * standOff);
}

Goal::Status Siege::tick(Context& c) {
  const double now = c.view.time();
  if (!started_) started_ = now;
  if (!target_.object().activeInHierarchy()) {
    c.hand.lift();
    return Status::Done;
  }
  if (catapult_.dead || !catapult_.object().activeInHierarchy() || now - *started_ > 240.0) {
    c.hand.lift();
    return Status::Failed;
  }
  if (sub_) {
    const Status s = sub_->tick(c);
    if (s == Status::Running) return s;
    sub_.reset();
    if (s == Status::Failed) return Status::Failed;
  }
  const Vec3 hero = c.view.heroPosition();
  const Vec3 machine = catapult_.object().position();
  if (!catapult_.follow) {
    // The Follow button shows while the hero stands by the machine.
    if (groundDistance(hero, machine) > 3.5f) {
      sub_ = std::make_unique<WalkTo>(machine, 3.f, 40.0);
      return Status::Running;
    }
    sub_ = std::make_unique<Tap>("Follow", catapult_.object().path());
    return Status::Running;
  }
  const Vec3 stand = standPoint(target_.object().position());
  // Waits for the machine to roll up before the next leg.
  if (groundDistance(hero, machine) > 5.f && !catapult_.closecombat) {
    sub_ = std::make_unique<Rest>(0.5);
    return Status::Running;
  }
  const float left = groundDistance(hero, stand);
  if (left > 0.6f) {
    const float leg = std::min(left, 4.f);
    const Vec3 to = hero + (stand - hero) * (leg / left);
    sub_ = std::make_unique<WalkTo>(Vec3(to.x, 0.f, to.z), 0.5f, 20.0);
    return Status::Running;
  }
  c.hand.lift();  // in place: the stones do the rest
  return Status::Running;
}

// ---- WaitForKey, Rest ----

WaitForKey::WaitForKey(std::string key, int value, double timeout, bool atMost)
    : key_(std::move(key)), value_(value), timeout_(timeout), atMost_(atMost) {}

Goal::Status WaitForKey::tick(Context& c) {
  if (!started_) started_ = c.view.time();
  c.hand.lift();
  const int v = c.view.savedInt(key_);
  if (atMost_ ? v <= value_ : v >= value_) return Status::Done;
  return c.view.time() - *started_ > timeout_ ? Status::Failed : Status::Running;
}

Goal::Status Rest::tick(Context& c) {
  if (!started_) started_ = c.view.time();
  c.hand.lift();
  return c.view.time() - *started_ >= seconds_ ? Status::Done : Status::Running;
}

// ---- Fight ----

Goal::Status Fight::tick(Context& c) {
  if (foe_ && !BotView::standing(foe_)) {
    foe_ = nullptr;
    chase_.reset();
  }
  // The hero strikes only the enemy it has locked onto: go to that one (a crossbowman that
  // shoots from afar while a soldier stands by), as a player does who sees its bar.
  if (SceneObject* locked = c.view.lockedFoe(); locked && locked != foe_) {
    foe_ = locked;
    chase_.reset();
  }
  if (!foe_) {
    const Vec3 hero = c.view.heroPosition();
    float best = radius_;
    for (SceneObject* e : c.view.enemies()) {
      float d = groundDistance(hero, e->position());
      if (d < best) {
        best = d;
        foe_ = e;
      }
    }
    if (!foe_) {
      c.hand.lift();
      return Status::Done;
    }
  }
  if (!chase_) {
    SceneObject* foe = foe_;
    chase_ = std::make_unique<Chase>(
        *foe, [foe] { return !BotView::standing(foe); }, "fight " + foe->path(), 1.2f, 40.0);
  }
  if (chase_->tick(c) == Status::Failed) {
    c.hand.lift();
    return Status::Failed;
  }
  return Status::Running;
}

// ---- FollowArrow ----

std::string FollowArrow::name() const {
  return "tutorial step " + std::to_string(step_) + (sub_ ? ": " + sub_->name() : std::string());
}

Goal::Status FollowArrow::tick(Context& c) {
  int step = 0;
  SceneObject* target = c.view.tutorialGoal(step);
  if (!target) {
    c.hand.lift();
    return Status::Done;
  }
  if (target != target_ || step != step_) {
    target_ = target;
    step_ = step;
    sub_.reset();
    stage_ = 0;
  }
  if (!sub_) {
    // What the target asks (paying, working, fighting, standing on a flag), and nothing more:
    // done as asked, the step moves on; then a breath before looking again.
    if (stage_ == 0) sub_ = goalFor(c, *target);
    else sub_ = std::make_unique<Rest>(0.5);
    stage_ = (stage_ + 1) % 2;
  }
  Status s = sub_->tick(c);
  if (s == Status::Failed && ++failures_ > 30) return Status::Failed;
  if (s != Status::Running) sub_.reset();
  return Status::Running;
}

GoalPtr goalFor(Context& c, SceneObject& target) {
  (void)c;
  if (auto* p = target.getComponentInChildren<unlocker>()) return std::make_unique<PayPad>(*p);
  if (target.getComponent<tree>() || target.getComponent<Rock>()) return std::make_unique<Work>(target);
  if (auto* v = target.getComponent<TaxPeasant>()) return std::make_unique<Tax>(*v);
  if (target.getComponent<combatant>()) {
    SceneObject* foe = &target;
    return std::make_unique<Chase>(
        target, [foe] { return !BotView::standing(foe); }, "fight " + target.path(), 1.2f);
  }
  // A place to go to: walk there and stay until the arrow moves on.
  return std::make_unique<WalkTo>(target.position(), 0.4f, 40.0);
}

}  // namespace bot
