// Index
//   1. the five items
//   2. panel
//   3. lifecycle
//   4. weapon switch and quiver
#include "progression/playerupg.h"

#include <cstdio>
#include <string>

#include "economy/resources.h"
#include "game_rules.h"
#include "hero/player.h"
#include "hero/plcustome.h"
#include "kingdom/kingdom.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_effect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "progress/saturating.h"

using ch::SceneObject;

namespace {
// Labels are optional: one that the scene leaves unset is skipped, so a panel without, say, a
// stone figure still refreshes the rest.
void setText(ch::TextLabel* label, const std::string& text) {
  if (label) label->text = text;
}
// The same rule for objects: an unset button, icon or gauge is skipped, which lets the switch code
// below run without checks of its own.
void show(SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

CH_REGISTER_COMPONENT(playerUpg) {
  t.field("coinnum", &playerUpg::coinnum);
  t.field("woodnum", &playerUpg::woodnum);
  t.field("rocknum", &playerUpg::rocknum);
  t.field("upgrade", &playerUpg::upgrade);
  t.field("swordsetbtn", &playerUpg::swordsetbtn);
  t.field("axesetbtn", &playerUpg::axesetbtn);
  t.field("bowsetbtn", &playerUpg::bowsetbtn);
  t.field("quivergauge", &playerUpg::quivergauge);
  t.field("swordimage", &playerUpg::swordimage);
  t.field("axeimage", &playerUpg::axeimage);
  t.field("bowimage", &playerUpg::bowimage);
  t.field("swordprice", &playerUpg::swordprice);
  t.field("axeprice", &playerUpg::axeprice);
  t.field("armorprice", &playerUpg::armorprice);
  t.field("shieldprice", &playerUpg::shieldprice);
  t.field("bowprice", &playerUpg::bowprice);
  t.field("axebtn", &playerUpg::axebtn);
  t.field("armorbtn", &playerUpg::armorbtn);
  t.field("shieldbtn", &playerUpg::shieldbtn);
  t.field("bowbtn", &playerUpg::bowbtn);
  t.field("swordlvl", &playerUpg::swordlvl);
  t.field("axelvl", &playerUpg::axelvl);
  t.field("armorlvl", &playerUpg::armorlvl);
  t.field("shieldlvl", &playerUpg::shieldlvl);
  t.field("bowlvl", &playerUpg::bowlvl);
  t.field("sworddmg", &playerUpg::sworddmg);
  t.field("axedmg", &playerUpg::axedmg);
  t.field("armordmg", &playerUpg::armordmg);
  t.field("shielddmg", &playerUpg::shielddmg);
  t.field("bowdmg", &playerUpg::bowdmg);
  t.field("swordupcosts", &playerUpg::swordupcosts, rules::items(1), rules::price());
  t.field("axeupcosts", &playerUpg::axeupcosts, rules::items(1), rules::price());
  t.field("armorupcosts", &playerUpg::armorupcosts, rules::items(1), rules::price());
  t.field("shieldupcosts", &playerUpg::shieldupcosts, rules::items(1), rules::price());
  t.field("bowupcosts", &playerUpg::bowupcosts, rules::items(1), rules::price());
  t.field("swordbtn", &playerUpg::swordbtn);
  t.field("panel", &playerUpg::panel);
  t.method("upsword", &playerUpg::upsword);
  t.method("upaxe", &playerUpg::upaxe);
  t.method("uparmor", &playerUpg::uparmor);
  t.method("upshield", &playerUpg::upshield);
  t.method("upbow", &playerUpg::upbow);
  t.method("swordset", &playerUpg::swordset);
  t.method("axeset", &playerUpg::axeset);
  t.method("crossbowset", &playerUpg::crossbowset);
  t.method("decbow", &playerUpg::decbow);
  t.method("updateall", &playerUpg::updateall);
  t.method("checkstatus", &playerUpg::checkstatus);
  t.method("btnupd", &playerUpg::btnupd);
  // decbow starts the refill by this name, so the string here and the one there have to stay the
  // same.
  t.sequence("refillbow", &playerUpg::refillbow);
}

// ================================================================ 1. the five items

// What one purchase reads, raises and refreshes; the five items differ only in these.
struct playerUpg::Item {
  // The level, its load and its save must belong to the same item. buy() reads, raises and stores
  // through these three, so a mixed set would charge for one item and save another.
  int LevelLoader::*level;
  void (LevelLoader::*loadLevel)();
  void (LevelLoader::*saveLevel)();
  std::vector<int> playerUpg::*costs;
  // A value other than 0 sends the purchase down the strength branch; healthStep is read only when
  // this is 0.
  float damageStep;  // added to "playerdmg", or 0
  int healthStep;    // added to "playerhp", or 0
  // Read in the strength branch only. It is true for the axe and the crossbow, whose switch
  // buttons appear when their level goes from 0 to 1.
  bool switchButtons;
};

// Checks everything first and changes nothing until the price is known to be covered. Coins and
// level are reloaded because this component's levelLoader is its own copy, and others may have
// changed the store since. The new strength or health is saved before the refresh, which reads the
// store again and would otherwise show the old figures.
void playerUpg::buy(const Item& item) {
  levelLoader.LoadCoin();
  (levelLoader.*item.loadLevel)();
  const int level = levelLoader.*item.level;
  const std::vector<int>& costs = this->*item.costs;
  // A saved level outside the list (below 0 or at its end) has no price: nothing to buy.
  if (level < 0 || level >= static_cast<int>(costs.size())) return;
  // The level is the index of the next price. With costs {10, 20, 30}, level 0 pays 10 and level 2
  // pays 30; the item is then at level 3, the list's size, and the check above ends any further
  // purchase.
  const int price = costs[static_cast<size_t>(level)];
  // Having exactly the price is enough: 20 coins buy an upgrade of 20 and leave 0.
  if (levelLoader.coin < price) return;
  levelLoader.coin = saturatingSubtract(levelLoader.coin, price);
  levelLoader.SaveCoin();
  // This cannot overflow, since the level was just found to be below the list's size.
  levelLoader.*item.level = level + 1;
  (levelLoader.*item.saveLevel)();
  if (item.damageStep != 0.f) {
    levelLoader.LoadplDMG();
    levelLoader.playerdmg += item.damageStep;  // single precision: two sword steps give 1.4000001
    levelLoader.SaveplDMG();
    checkstatus();
    if (plcustome* o = outfit()) o->customup();
    // Must come after the level is saved, because showSwitches loads the axe and crossbow levels
    // afresh.
    if (item.switchButtons) btnupd();
  } else {
    levelLoader.LoadplHP();
    levelLoader.playerhp = saturatingAdd(levelLoader.playerhp, item.healthStep);
    levelLoader.SaveplHP();
    if (plcustome* o = outfit()) o->customup();
    if (Player* p = player()) p->setfhp();
    checkstatus();
  }
}

// No switch refresh here: the sword's own button depends on which icon is active, not on its
// level.
void playerUpg::upsword() {
  buy({&LevelLoader::swordupg, &LevelLoader::Loadswordupg, &LevelLoader::Saveswordupg, &playerUpg::swordupcosts, swordStep, 0,
       false});
}
void playerUpg::upaxe() {
  buy({&LevelLoader::axeupg, &LevelLoader::Loadaxeupg, &LevelLoader::Saveaxeupg, &playerUpg::axeupcosts, axeStep, 0, true});
}
// The 0.f damage step is what selects the health branch, for the shield as well.
void playerUpg::uparmor() {
  buy({&LevelLoader::armorupg, &LevelLoader::Loadarmorupg, &LevelLoader::Savearmorupg, &playerUpg::armorupcosts, 0.f, armorStep,
       false});
}
void playerUpg::upshield() {
  buy({&LevelLoader::shieldupg, &LevelLoader::Loadshieldupg, &LevelLoader::Saveshieldupg, &playerUpg::shieldupcosts, 0.f,
       shieldStep, false});
}
void playerUpg::upbow() {
  buy({&LevelLoader::bowupg, &LevelLoader::Loadbowupg, &LevelLoader::Savebowupg, &playerUpg::bowupcosts, bowStep, 0, true});
}

// ================================================================ 2. panel

std::string playerUpg::general(float value) {
  // The longest result, such as -1.234567e-38, takes 13 characters and the terminator, so 32 bytes
  // are ample. Seven digits also hide rounding noise: a strength of 1.4000001 times 10 shows as
  // 14.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

// The panel shows strength at ten times its saved value. A strength of 1 with the axe's step of
// 0.4 gives 10>>14.
std::string playerUpg::damagePreview(float playerdmg, float step) {
  const float d = playerdmg * 10.f;
  const float after = d + step * 10.f;
  return general(d) + ">>" + general(after);
}

std::string playerUpg::healthPreview(int playerhp, int step) {
  // The preview shows what a purchase would save, which stops at the top of the range too.
  return std::to_string(playerhp) + ">>" + std::to_string(saturatingAdd(playerhp, step));
}

void playerUpg::showFigures() {
  levelLoader.LoadCoin();
  levelLoader.LoadWood();
  levelLoader.LoadRock();
  setText(coinnum, std::to_string(levelLoader.coin));
  setText(woodnum, std::to_string(levelLoader.wood));
  setText(rocknum, std::to_string(levelLoader.rock));
  // Remembers what the labels now say; frameStep compares the stockpiles with these to tell
  // whether the panel is out of date.
  shownCoin_ = levelLoader.coin;
  shownWood_ = levelLoader.wood;
  shownRock_ = levelLoader.rock;
}

void playerUpg::showPanel() {
  levelLoader.LoadplDMG();
  levelLoader.LoadplHP();
  levelLoader.Loadswordupg();
  levelLoader.Loadaxeupg();
  levelLoader.Loadarmorupg();
  levelLoader.Loadshieldupg();
  levelLoader.Loadbowupg();
  levelLoader.LoadCoin();
  // One item's line on the panel. The level is a copy taken after the loads above, so the rows
  // must be built after them; the costs are a reference, so no list is copied.
  struct Row {
    int level;
    const std::vector<int>& costs;
    ch::TextLabel* price;
    ch::TextLabel* lvl;
    SceneObject* button;
  };
  const Row rows[] = {{levelLoader.swordupg, swordupcosts, swordprice, swordlvl, swordbtn},
                      {levelLoader.axeupg, axeupcosts, axeprice, axelvl, axebtn},
                      {levelLoader.armorupg, armorupcosts, armorprice, armorlvl, armorbtn},
                      {levelLoader.shieldupg, shieldupcosts, shieldprice, shieldlvl, shieldbtn},
                      {levelLoader.bowupg, bowupcosts, bowprice, bowlvl, bowbtn}};
  for (const Row& r : rows) {
    // The same range check as in buy(), so a button is enabled just when a purchase would go
    // through. With two prices, level 1 still has one, while level 2 or -1 shows the maximum
    // label.
    const bool priced = r.level >= 0 && r.level < static_cast<int>(r.costs.size());
    // The 0 is only a filler for an item without a price; the button test looks at priced first,
    // so it never makes such an item buyable.
    const int price = priced ? r.costs[static_cast<size_t>(r.level)] : 0;
    // At its maximum an item has no next price; the label says so and the rest goes on.
    setText(r.price, priced ? std::to_string(price) : maxLabel);
    // A buy button looks and acts disabled when there is nothing to buy or too few coins.
    if (auto* b = r.button ? r.button->getComponent<ch::Button>() : nullptr)
      b->interactable = priced && levelLoader.coin >= price;
  }
  // Levels are saved from 0 but shown from 1, so an item never upgraded reads 1. The saturating
  // add keeps a level at the top of the int range from wrapping.
  for (const Row& r : rows) setText(r.lvl, std::to_string(saturatingAdd(r.level, 1)));
  // Sword, axe and crossbow share one strength, so buying any of them moves the left-hand figure
  // of all three.
  setText(sworddmg, damagePreview(levelLoader.playerdmg, swordStep));
  setText(axedmg, damagePreview(levelLoader.playerdmg, axeStep));
  setText(armordmg, healthPreview(levelLoader.playerhp, armorStep));
  setText(shielddmg, healthPreview(levelLoader.playerhp, shieldStep));
  setText(bowdmg, damagePreview(levelLoader.playerdmg, bowStep));
  showFigures();
}

void playerUpg::checkstatus() {
  showPanel();
  if (auto* r = object().getComponent<resources>()) r->updateall();
}

void playerUpg::updateall() {
  showFigures();
  if (auto* r = object().getComponent<resources>()) r->updateall();
}

void playerUpg::frameStep() {
  // An open panel follows the stockpiles as pickups and pads change them.
  if (!panel || !panel->activeInHierarchy()) return;
  levelLoader.LoadCoin();
  levelLoader.LoadWood();
  levelLoader.LoadRock();
  // Texts and buttons are rebuilt only on a change, not every frame. showPanel ends in
  // showFigures, which stores the new amounts, so the next frame finds no difference.
  if (levelLoader.coin != shownCoin_ || levelLoader.wood != shownWood_ || levelLoader.rock != shownRock_) showPanel();
}

// ================================================================ 3. lifecycle

void playerUpg::onActivation() {
  // The first activation comes before start, when the camera rig is not known yet; the
  // refresh needs only the store and the labels.
  checkstatus();
  btnupd();
}

void playerUpg::start() {
  // Only a saved value of 1 turns the panel's access on; with any other value it stays as the
  // scene has it.
  levelLoader.Loadplup();
  if (levelLoader.plup == 1) show(upgrade, true);
  checkstatus();
  btnupd();
}

// ================================================================ 4. weapon switch and quiver

SceneObject* playerUpg::hero() const { return Kingdom::heroIn(scene()); }
// Looked up on each call and not kept, so no stale pointer is held; callers have to handle a
// missing hero.
plcustome* playerUpg::outfit() const {
  SceneObject* h = hero();
  return h ? h->getComponent<plcustome>() : nullptr;
}
Player* playerUpg::player() const {
  SceneObject* h = hero();
  return h ? h->getComponent<Player>() : nullptr;
}

SceneObject* playerUpg::quiverObject() const {
  if (quivergauge) return quivergauge;
  return bowsetbtn ? bowsetbtn->child(0) : nullptr;
}

// The fill of this image is the quiver's only record. Without a gauge the crossbow is refused and
// a fired bolt counts for nothing.
ch::Image* playerUpg::quiver() const {
  SceneObject* gauge = quiverObject();
  return gauge ? gauge->getComponent<ch::Image>() : nullptr;
}

// The weapon in hand is read from the icons, so a weapon change must set all three icons before it
// calls this.
void playerUpg::showSwitches() {
  // The icon in hand says which weapon is held; a button for it as well would show it twice.
  levelLoader.Loadaxeupg();
  levelLoader.Loadbowupg();
  const bool axeInHand = axeimage && axeimage->activeSelf();
  const bool bowInHand = bowimage && bowimage->activeSelf();
  // With neither the axe nor the crossbow icon active, the sword counts as the weapon in hand. It
  // needs no level check, unlike the other two.
  show(swordsetbtn, axeInHand || bowInHand);
  show(axesetbtn, levelLoader.axeupg > 0 && !axeInHand);
  // A gauge that is the crossbow button's own child shows only on that button.
  show(bowsetbtn, levelLoader.bowupg > 0 && (!bowInHand || !quivergauge));
}

void playerUpg::btnupd() { showSwitches(); }

// Also the fallback that decbow uses when the quiver runs empty.
void playerUpg::swordset() {
  if (plcustome* o = outfit()) o->swordset();
  show(swordimage, true);
  show(axeimage, false);
  show(bowimage, false);
  showSwitches();
  // Hiding the gauge leaves its fill alone, so a refill goes on from where it stands.
  show(quiverObject(), false);
}

void playerUpg::axeset() {
  if (plcustome* o = outfit()) o->axeset();
  show(swordimage, false);
  show(axeimage, true);
  show(bowimage, false);
  showSwitches();
  show(quiverObject(), false);
}

void playerUpg::crossbowset() {
  ch::Image* gauge = quiver();
  // Any fill above 0 will do: a gauge still refilling at 0.05 lets the crossbow be taken up.
  // Written as a negated "greater than", the test refuses NaN as well.
  if (!gauge || !(gauge->fillAmount() > 0.f)) return;  // no bolts: refused
  gauge->object().setActive(true);
  if (plcustome* o = outfit()) o->bowset();
  show(swordimage, false);
  show(axeimage, false);
  show(bowimage, true);
  // The sword and the axe stay at hand to switch back to.
  showSwitches();
}

void playerUpg::decbow() {
  ch::Image* gauge = quiver();
  if (!gauge) return;
  gauge->setFillAmount(gauge->fillAmount() - boltShare);
  // Compared with exactly 0: after five bolts, rounding leaves a tiny positive rest, so the sixth
  // bolt is the one that gets here. A tolerance would cut the quiver to five.
  if (gauge->fillAmount() <= 0.f) {
    if (Player* p = player(); p && p->nomorearrow) p->nomorearrow->play();
    // The hero changes to the sword first, then the refill starts from the empty gauge.
    swordset();
    startSequence("refillbow");
  }
}

ch::Sequence playerUpg::refillbow() {
  ch::Image* gauge = quiver();
  // The exact comparison with 1 can end the loop because moveTowards stops on its target instead
  // of passing it.
  while (gauge && gauge->fillAmount() != 1.f) {
    // Scaled by frame time, so the pace does not depend on the frame rate: half a second adds
    // 0.05.
    gauge->setFillAmount(ch::moveTowards(gauge->fillAmount(), 1.f, refillRate * scene().deltaTime()));
    co_await ch::nextFrame();
  }
}
