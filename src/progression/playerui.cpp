// Index
//   1. placing HUD elements
//   2. registration
//   3. experience, level and health
//   4. spells
//   5. army following
#include "progression/playerui.h"

#include <algorithm>
#include <string>

#include "combat/guard.h"
#include "game_rules.h"
#include "hero/player.h"
#include "kingdom/kingdom.h"
#include "platform/audio/audio_system.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_effect.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progress/saturating.h"

using ch::SceneObject;
using ch::Vec3;

// ================================================================ 1. placing HUD elements

namespace {
// HUD elements are drawn at their rectangles, not at their object's position, so a crown (or
// the crown place) that is one is placed by its pivot on the screen, in pixels; anything else
// by its world position.
Vec3 placeOf(const SceneObject& o) {
  if (const auto* rt = o.getComponent<ch::RectTransform>()) {
    const ch::Vec2 p = rt->screenPosition();
    return Vec3(p.x, p.y, 0.f);
  }
  return o.position();
}
void moveTo(SceneObject& o, const Vec3& p) {
  if (auto* rt = o.getComponent<ch::RectTransform>()) rt->setScreenPosition(ch::Vec2(p.x, p.y));
  else o.setPosition(p);
}
// The place within the parent: the anchored position of a HUD element.
Vec3 localPlaceOf(const SceneObject& o) {
  if (const auto* rt = o.getComponent<ch::RectTransform>()) return Vec3(rt->anchoredPosition.x, rt->anchoredPosition.y, 0.f);
  return o.localPosition();
}
void setLocalPlace(SceneObject& o, const Vec3& p) {
  if (auto* rt = o.getComponent<ch::RectTransform>()) rt->anchoredPosition = ch::Vec2(p.x, p.y);
  else o.setLocalPosition(p);
}
}  // namespace

// ================================================================ 2. registration

CH_REGISTER_COMPONENT(playerUI) {
  t.field("horsebtn", &playerUI::horsebtn);
  t.field("footbtn", &playerUI::footbtn);
  t.field("xpslider", &playerUI::xpslider);
  t.field("xpadder", &playerUI::xpadder, rules::count(0, 1e6));
  t.field("crowns", &playerUI::crowns, rules::items());
  t.field("crownplace", &playerUI::crownplace);
  t.field("armybtn", &playerUI::armybtn);
  t.field("armyunbtn", &playerUI::armyunbtn);
  t.field("army", &playerUI::army);
  t.field("armynum", &playerUI::armynum);
  t.field("xplvltxt", &playerUI::xplvltxt);
  t.field("plhp", &playerUI::plhp);
  t.field("hpnow", &playerUI::hpnow, rules::fraction());
  t.field("cast1", &playerUI::cast1);
  t.field("cast2", &playerUI::cast2);
  t.field("levelbanner", &playerUI::levelbanner);
  t.field("drainwarn", &playerUI::drainwarn);
  t.field("homebanner", &playerUI::homebanner);
  t.method("hidehome", &playerUI::hidehome);
  t.method("addxp", &playerUI::addxp);
  t.method("dmghp", &playerUI::dmghp);
  t.method("cast1play", &playerUI::cast1play);
  t.method("cast2play", &playerUI::cast2play);
  t.method("follow", &playerUI::follow);
  t.method("unfollow", &playerUI::unfollow);
  t.method("incarmyfol", &playerUI::incarmyfol);
  t.method("decarmyfol", &playerUI::decarmyfol);
  t.method("checkarmyfol", &playerUI::checkarmyfol);
  t.sequence("Xpup", &playerUI::Xpup);
  t.sequence("movecast1", &playerUI::movecast1);
  t.sequence("movecast2", &playerUI::movecast2);
}

// ================================================================ 3. experience, level and health

void playerUI::showXp(int current, int required) {
  if (!xpslider) return;
  if (auto* label = xpslider->object().getComponentInChildren<ch::TextLabel>(true))
    label->text = std::to_string(current) + "/" + std::to_string(required);
}

void playerUI::showLevel(int level) {
  if (xplvltxt) xplvltxt->text = std::to_string(level);
}

void playerUI::start() {
  levelLoader.LoadcurrentXP();
  levelLoader.LoadXprequired();
  showXp(levelLoader.currentXP, levelLoader.Xprequired);
  if (!crowns.empty() && crowns.front()) originalPosition = localPlaceOf(*crowns.front());
  levelLoader.LoadHorse();
  if (levelLoader.horse == 1 && horsebtn) horsebtn->setActive(true);
  levelLoader.Loadxplevel();
  showLevel(levelLoader.xplevel);
  if (levelbanner) {
    bannerSize_ = levelbanner->fontSize;
    levelbanner->object().setActive(false);
  }
  // The first spell is the rescued mage's gift; it stays with the hero in later games, when
  // the mage is no longer there to give it.
  levelLoader.Loadmage();
  if (levelLoader.mage == 1 && cast1) cast1->setActive(true);
}

void playerUI::onDeactivation() { counting_ = false; }  // the scene ends the count-up with it

void playerUI::addxp() {
  if (counting_) {
    // A second grant while one counts: add it to what is still to count, so neither grant
    // loses points.  The running count-up goes on at one point per frame.
    nextxp = saturatingAdd(nextxp, xpadder);
  } else {
    levelLoader.LoadcurrentXP();
    nextxp = saturatingAdd(levelLoader.currentXP, xpadder);
    startSequence("Xpup");
  }
  if (!crowns.empty() && crowns.front()) {
    if (SceneObject* group = crowns.front()->parent()) group->setActive(true);
    // The target is where crownplace is now; it stays fixed for the whole flight.
    Vec3 target = placeOf(crownplace ? *crownplace : *crowns.front());
    startSequence(MoveCoinsSequentially(target), "MoveCoinsSequentially");
  }
}

ch::Sequence playerUI::Xpup() {
  counting_ = true;
  levelLoader.LoadcurrentXP();
  levelLoader.LoadXprequired();
  // "Below" rather than "not equal": a grant that would count down ends at once instead of
  // counting forever.
  while (levelLoader.currentXP < nextxp) {
    levelLoader.currentXP = saturatingAdd(levelLoader.currentXP, 1);
    levelLoader.SavecurrenXp();
    // Single precision on purpose: a full bar must read exactly 1.
    const float fraction = static_cast<float>(levelLoader.currentXP) / static_cast<float>(levelLoader.Xprequired);
    float shown = fraction;
    if (xpslider) {
      xpslider->setValue(fraction);
      shown = xpslider->value();
    }
    showXp(levelLoader.currentXP, levelLoader.Xprequired);
    if (shown >= 1.f) {
      const float dearer = static_cast<float>(levelLoader.Xprequired) * levelGrowth;
      levelLoader.Xprequired = saturatingInt(dearer);
      levelLoader.SaveXprequired();
      nextxp = saturatingSubtract(nextxp, levelLoader.currentXP);  // the rest of the grant carries into the new level
      levelLoader.currentXP = 0;
      levelLoader.SavecurrenXp();
      levelLoader.Loadxplevel();
      levelLoader.xplevel = saturatingAdd(levelLoader.xplevel, 1);
      levelLoader.Savexplevel();
      showLevel(levelLoader.xplevel);
      ch::playSound(*this, "level_up");
      // The bar shows the new level from the moment it is reached, not a full bar over the
      // old requirement.
      if (xpslider) xpslider->setValue(0.f);
      showXp(0, levelLoader.Xprequired);
      stopSequence("Levelflourish");  // a second level-up takes the banner over
      startSequence(Levelflourish(levelLoader.xplevel), "Levelflourish");
    }
    co_await ch::nextFrame();
  }
  counting_ = false;
}

ch::Sequence playerUI::MoveCoinsSequentially(Vec3 target) {
  const std::vector<SceneObject*> list = crowns;
  for (SceneObject* crown : list) {
    if (crown) {
      crown->setActive(true);
      startSequence(MoveCoin(crown, target), "MoveCoin");
    }
    co_await ch::waitSeconds(crownDelay);
  }
}

ch::Sequence playerUI::MoveCoin(SceneObject* coin, Vec3 target) {
  // On the HUD the speed is in screen pixels per second.
  while (ch::distance(placeOf(*coin), target) > crownArrival) {
    moveTo(*coin, ch::moveTowards(placeOf(*coin), target, crownSpeed * scene().deltaTime()));
    co_await ch::nextFrame();
  }
  setLocalPlace(*coin, originalPosition);
  coin->setActive(false);
}

void playerUI::dmghp() {
  if (plhp) plhp->setFillAmount(hpnow);
}

ch::Sequence playerUI::Levelflourish(int level) {
  if (!levelbanner) co_return;
  ch::TextLabel& banner = *levelbanner;
  banner.text = "Level " + std::to_string(level) + "!";
  banner.object().setActive(true);
  const float full = static_cast<float>(bannerSize_ > 0 ? bannerSize_ : banner.fontSize);
  for (float t = 0.f; t < bannerTime; t += scene().deltaTime()) {
    // Grows in quickly with a small overshoot, then fades over its last half second.
    const float grow = std::min(t / bannerGrow, 1.f);
    const float pop = grow < 1.f ? grow * 1.15f : 1.f;
    banner.fontSize = std::max(1, static_cast<int>(full * pop));
    banner.color.a = std::clamp((bannerTime - t) / 0.5f, 0.f, 1.f);
    co_await ch::nextFrame();
  }
  banner.object().setActive(false);
  banner.fontSize = static_cast<int>(full);
  banner.color.a = 1.f;
}

void playerUI::draining(bool on) {
  if (drainwarn && drainwarn->activeSelf() != on) drainwarn->setActive(on);
  if (on && homebanner) homebanner->setActive(false);
}

void playerUI::carriedhome() {
  draining(false);
  if (!homebanner) return;
  homebanner->setActive(true);
  cancelInvoke("hidehome");
  invoke("hidehome", homeTime);
}

void playerUI::hidehome() {
  if (homebanner) homebanner->setActive(false);
}

// ================================================================ 4. spells

ch::Image* playerUI::chargeOf(SceneObject* button) {
  SceneObject* first = button ? button->child(0) : nullptr;
  return first ? first->getComponent<ch::Image>() : nullptr;
}

void playerUI::cast(SceneObject* button, bool first, const char* rechargeName) {
  ch::Image* charge = chargeOf(button);
  if (!charge || charge->fillAmount() != 1.f) return;
  SceneObject* hero = Kingdom::heroIn(scene());
  Player* p = hero ? hero->getComponent<Player>() : nullptr;
  if (ch::ParticleEffect* effect = p ? (first ? p->cast1 : p->cast2) : nullptr) {
    effect->play();
    ch::playSound(*effect, "spell");
  }
  charge->setFillAmount(0.f);
  startSequence(rechargeName);
}

ch::Sequence playerUI::recharge(SceneObject* button) {
  ch::Image* charge = chargeOf(button);
  while (charge && charge->fillAmount() != 1.f) {
    charge->setFillAmount(ch::moveTowards(charge->fillAmount(), 1.f, spellRecharge * scene().deltaTime()));
    co_await ch::nextFrame();
  }
}

void playerUI::cast1play() { cast(cast1, true, "movecast1"); }
void playerUI::cast2play() { cast(cast2, false, "movecast2"); }
ch::Sequence playerUI::movecast1() { return recharge(cast1); }
ch::Sequence playerUI::movecast2() { return recharge(cast2); }

// ================================================================ 5. army following

std::vector<Guard*> playerUI::activeSoldiers() const {
  std::vector<Guard*> all;
  if (army) army->getComponentsInChildren<Guard>(all, true);
  std::vector<Guard*> active;
  for (Guard* g : all)
    if (g->object().activeInHierarchy()) active.push_back(g);
  return active;
}

void playerUI::showArmyIndex() {
  if (armynum) armynum->text = std::to_string(armyindex);
}

void playerUI::countArmy() { armycount = static_cast<int>(activeSoldiers().size()); }

void playerUI::follow() {
  int ordered = 0;
  for (Guard* g : activeSoldiers()) {
    g->followon();
    ordered += 1;
    if (ordered == armyindex) {
      if (armybtn) armybtn->setActive(false);
      if (armyunbtn) armyunbtn->setActive(true);
      return;
    }
  }
}

void playerUI::unfollow() {
  for (Guard* g : activeSoldiers()) g->followoff();
  if (armybtn) armybtn->setActive(true);
  if (armyunbtn) armyunbtn->setActive(false);
}

void playerUI::incarmyfol() {
  countArmy();
  if (armycount > 0 && armyindex < armycount) {
    armyindex += 1;
    showArmyIndex();
  }
}

void playerUI::decarmyfol() {
  if (armyindex > 1) {
    armyindex -= 1;
    showArmyIndex();
  }
}

void playerUI::checkarmyfol() {
  countArmy();
  if (armycount > 0) {
    if (armycount < armyindex) {
      armyindex = armycount;
      showArmyIndex();
    }
  } else if (armybtn) {
    armybtn->setActive(false);
  }
}
