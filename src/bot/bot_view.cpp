/*
 * One scan of the scene collects raw pointers to the components of interest, and later queries
 * filter those lists by their current state, so each answer is fresh. Hero queries start from the
 * camera rig's target, while stockpiles and levels come from the preference store through
 * savedInt. Button queries go through shownAs, which ends in a hit test by the UI system. The
 * pointers are not owned, so a view must not be used after its scene is gone.
 */
#include "bot/bot_view.h"

#include <algorithm>
#include <charconv>

#include "building/unlocker.h"
#include "combat/combatant.h"
#include "economy/chest.h"
#include "economy/rock.h"
#include "economy/tree.h"
#include "enemies/enemy.h"
#include "enemies/machine.h"
#include "enemies/machinepl.h"
#include "enemies/mage.h"
#include "enemies/outpost.h"
#include "hero/cameramovement.h"
#include "hero/joystickmovement.h"
#include "hero/player.h"
#include "hero/worktarget.h"
#include "platform/core/camera.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "progress/levelloader.h"
#include "tutorial/tutplayer.h"
#include "workers/taxpeasant.h"

using namespace ch;

namespace bot {

// Objects added after this scan are not in the lists. Enemy and machine components share fighters_
// through their combatant base, so enemies() can treat soldiers and siege machines alike. The
// first camera rig found is kept.
BotView::BotView(Scene& scene) : scene_(scene), store_(scene.runtime().service<PreferenceStore>()) {
  scene.forEachObject([&](SceneObject& o) {
    for (auto* c : o.getComponents<unlocker>()) pads_.push_back(c);
    for (auto* c : o.getComponents<tree>()) trees_.push_back(c);
    for (auto* c : o.getComponents<Rock>()) rocks_.push_back(c);
    for (auto* c : o.getComponents<TaxPeasant>()) peasants_.push_back(c);
    for (auto* c : o.getComponents<chest>()) chests_.push_back(c);
    for (auto* c : o.getComponents<Enemy>()) fighters_.push_back(c);
    for (auto* c : o.getComponents<machine>()) fighters_.push_back(c);
    for (auto* c : o.getComponents<machinePL>()) machines_.push_back(c);
    for (auto* c : o.getComponents<outpost>()) outposts_.push_back(c);
    for (auto* c : o.getComponents<mage>()) mages_.push_back(c);
    for (auto* c : o.getComponents<tutplayer>()) tutorials_.push_back(c);
    for (auto* c : o.getComponents<Button>()) allButtons_.push_back(c);
    if (!rig_) rig_ = o.getComponent<cameramovement>();
  });
}

Navigation& BotView::navigation() const { return scene_.system<Navigation>(); }
double BotView::time() const { return scene_.time(); }

SceneObject* BotView::hero() const { return rig_ ? rig_->target : nullptr; }

Player* BotView::heroPlayer() const {
  SceneObject* h = hero();
  return h ? h->getComponent<Player>() : nullptr;
}

// Without a hero this gives the origin, so a caller that must tell the two apart has to check
// hero() first.
Vec3 BotView::heroPosition() const {
  SceneObject* h = hero();
  return h ? h->position() : Vec3(0.f);
}

// A missing hero counts as not dead, so BotLog sees no death while there is no hero body.
bool BotView::heroDead() const {
  Player* p = heroPlayer();
  return p && p->dead;
}

// The lock counts only during close combat and while the enemy stands. standing also rejects a
// null tempEnemy, so a stale or empty lock yields nullptr.
SceneObject* BotView::lockedFoe() const {
  Player* p = heroPlayer();
  return p && p->closecombat && standing(p->tempEnemy) ? p->tempEnemy : nullptr;
}

SceneObject* BotView::worked() const {
  SceneObject* h = hero();
  auto* ring = h ? h->getComponent<worktarget>() : nullptr;
  return ring && ring->markedWorked() ? ring->marked() : nullptr;
}

bool BotView::joystickOn() const { return rig_ && rig_->joystickmovement && rig_->joystickmovement->isActiveAndEnabled(); }

void BotView::cameraAxes(Vec3& forward, Vec3& right) const {
  forward = vec3::forward;
  right = vec3::right;
  if (Camera* cam = scene_.mainCamera()) {
    forward = cam->object().forward();
    right = cam->object().right();
  }
  // Dropping the height and normalizing again keeps a tilted camera from shortening the ground
  // axes: a forward of (0, -0.8, 0.6) becomes (0, 0, 0.6) and then (0, 0, 1).
  forward.y = 0.f;
  right.y = 0.f;
  forward = normalized(forward);
  right = normalized(right);
}

// The order must match Purse's fields: coin, wood, stone, fish. Stone is saved under the key
// "rock".
Purse BotView::purse() const { return {savedInt("coin"), savedInt("wood"), savedInt("rock"), savedInt("fish")}; }

int BotView::savedInt(std::string_view key) const {
  // An unsaved key is still at its new-game value.
  auto it = defaults_.find(key);
  // The table is walked once per key and the result kept in defaults_, even for a key with no row,
  // which gets 0. Only the default is cached; the saved value is read from the store on each call.
  if (it == defaults_.end()) {
    int value = 0;
    for (const auto& row : LevelLoader::table())
      if (row.key == key) value = static_cast<int>(row.defaultValue);
    it = defaults_.emplace(std::string(key), value).first;
  }
  return store_.getInt(key, it->second);
}

std::vector<ButtonView> BotView::buttons() const { return findButtons({}, {}); }

bool BotView::shownAs(Button* b, const std::string& name, const std::string& within, ButtonView& out) const {
  // By name first: the hit test on the screen is the dear part.
  if ((!name.empty() && b->object().name() != name) || !b->clickable()) return false;
  if (!within.empty() && b->object().path().find(within) == std::string::npos) return false;
  auto* rt = b->object().getComponent<RectTransform>();
  if (!rt) return false;
  // out is filled before the hit test, so it means something only when true is returned.
  out = ButtonView{b, &b->object(), rt->screenRect()};
  // Only the centre is tested, because that is where Tap presses. A button covered at its centre
  // counts as not shown even if its edges are visible.
  return reaches(out.rect.center(), b);
}

bool BotView::findButton(const std::string& name, const std::string& within, ButtonView& out) const {
  for (Button* b : allButtons_)
    if (shownAs(b, name, within, out)) return true;
  return false;
}

std::vector<ButtonView> BotView::findButtons(const std::string& name, const std::string& within) const {
  std::vector<ButtonView> out;
  ButtonView v;
  for (Button* b : allButtons_)
    if (shownAs(b, name, within, v)) out.push_back(v);
  return out;
}

// The label and the icon may come in either order among the children, but both must be found. out
// may be partly written when this returns false.
bool BotView::priceCard(const ButtonView& button, PriceCard& out) const {
  bool priced = false, paid = false;
  for (SceneObject* child : button.object->children()) {
    if (!child->activeInHierarchy()) continue;
    if (auto* label = child->getComponent<TextLabel>(); label && child->name() == "Price") {
      const std::string& t = label->text;
      int v = 0;
      auto [end, err] = std::from_chars(t.data(), t.data() + t.size(), v);
      // The whole text must be a non-negative number: "120" gives 120, while "MAX", "12a" and an
      // empty label all make the card unpriced.
      if (err != std::errc() || end != t.data() + t.size() || v < 0) return false;
      out.amount = v;
      priced = true;
    }
    if (auto* icon = child->getComponent<Image>()) {
      if (icon->sprite == "icon:coin") out.pays = PriceCard::Pays::coin;
      else if (icon->sprite == "icon:wood") out.pays = PriceCard::Pays::wood;
      else if (icon->sprite == "icon:stone") out.pays = PriceCard::Pays::stone;
      else continue;
      paid = true;
    }
  }
  return priced && paid;
}

bool BotView::overInterface(const Vec2& pixel) const { return scene_.system<UiSystem>().isPointerOverElement(pixel); }

bool BotView::reaches(const Vec2& pixel, const Button* button) const {
  return scene_.system<UiSystem>().buttonAt(pixel) == button;
}

Vec2 BotView::screenSize() const { return {static_cast<float>(scene_.screenWidth), static_cast<float>(scene_.screenHeight)}; }

// The first enabled tutorial that has a goal wins. When none is enabled, step keeps the value the
// caller gave it.
SceneObject* BotView::tutorialGoal(int& step) const {
  for (tutplayer* t : tutorials_)
    if (t->isActiveAndEnabled())
      if (SceneObject* g = t->goal(step)) return g;
  return nullptr;
}

PadView BotView::padView(unlocker* pad) const {
  // Clamping each need at 0 keeps an overpaid one from hiding another in total(): with coin at -2
  // and wood at 3, the total is 3 and not 1.
  PadView v{pad, &pad->object(), std::max(pad->neededcoin, 0), std::max(pad->neededwood, 0), std::max(pad->neededrock, 0), false};
  // One active combatant that is down among the objects the pad switches on is enough to mark it
  // as a rebuild.
  for (SceneObject* o : pad->activate)
    if (o && o->activeInHierarchy() && o->getComponent<combatant>() && combatant::isDown(o)) v.rebuilds = true;
  return v;
}

std::vector<PadView> BotView::pads() const {
  std::vector<PadView> out;
  for (unlocker* p : pads_) {
    if (!p->object().activeInHierarchy() || p->kind() == unlocker::Kind::none) continue;
    // A pad with nothing left to pay is dropped here. PayPad calls padView directly, so it can
    // still see that total reach 0 and finish.
    PadView v = padView(p);
    if (v.total() > 0) out.push_back(v);
  }
  return out;
}

bool BotView::standing(const tree* t) { return t->object().activeInHierarchy() && t->cutnum > 0; }
bool BotView::standing(const Rock* r) { return r->object().activeInHierarchy() && r->cutnum > 0; }
bool BotView::standing(const TaxPeasant* p) { return p->object().activeInHierarchy() && p->hitnum > 0; }
// The only overload that accepts null, since a locked enemy may be missing; the others need a
// valid pointer.
bool BotView::standing(const SceneObject* enemy) { return enemy && enemy->activeInHierarchy() && !combatant::isDown(enemy); }

// The type of T picks the matching standing overload. The order of the scan is kept, and the
// stored list is left whole, so something that comes back up is found again.
template <class T>
static std::vector<T*> up(const std::vector<T*>& all) {
  std::vector<T*> out;
  for (T* t : all)
    if (BotView::standing(t)) out.push_back(t);
  return out;
}

std::vector<tree*> BotView::trees() const { return up(trees_); }
std::vector<Rock*> BotView::rocks() const { return up(rocks_); }
std::vector<TaxPeasant*> BotView::peasants() const { return up(peasants_); }

std::vector<chest*> BotView::chests() const {
  std::vector<chest*> out;
  for (chest* c : chests_)
    if (c->object().activeInHierarchy() && !c->opened()) out.push_back(c);
  return out;
}

// Objects are returned instead of components, so callers can compare them with lockedFoe() by
// pointer, as BotLog and Fight do with what they remember.
std::vector<SceneObject*> BotView::enemies() const {
  std::vector<SceneObject*> out;
  for (combatant* f : fighters_)
    if (standing(&f->object())) out.push_back(&f->object());
  return out;
}

}  // namespace bot
