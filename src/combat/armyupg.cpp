/*
 * Sells soldiers of four kinds and their upgrades, and reports how many are alive. Hiring and
 * upgrading each reload the saved figures, check the price, save the payment and the gain, and end
 * in checkstatus, which brings soldiers, locks and labels into line with the save. The kinds share
 * this code through KindData, a view into the loader and the scene lists. Apart from that,
 * frameStep counts the living on each frame and announces losses when a count drops.
 */
#include "combat/armyupg.h"

#include <algorithm>
#include <charconv>

#include "combat/guard.h"
#include "economy/resources.h"
#include "game_rules.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text_label.h"
#include "progress/saturating.h"
#include "progression/playerui.h"
#include "progression/playerupg.h"

using ch::SceneObject;
using ch::TextLabel;

CH_REGISTER_COMPONENT(ArmyUpg) {
  t.field("infantrylock", &ArmyUpg::infantrylock);
  t.field("archerlock", &ArmyUpg::archerlock);
  t.field("cavalrylock", &ArmyUpg::cavalrylock);
  t.field("guardpricetxt", &ArmyUpg::guardpricetxt);
  t.field("guardupgtxt", &ArmyUpg::guardupgtxt);
  t.field("guardlvltxt", &ArmyUpg::guardlvltxt);
  t.field("guarddmgtxt", &ArmyUpg::guarddmgtxt);
  t.field("guardhptxt", &ArmyUpg::guardhptxt);
  t.field("infantrypricetxt", &ArmyUpg::infantrypricetxt);
  t.field("infantryupgtxt", &ArmyUpg::infantryupgtxt);
  t.field("infantrylvltxt", &ArmyUpg::infantrylvltxt);
  t.field("infantrydmgtxt", &ArmyUpg::infantrydmgtxt);
  t.field("infantryhptxt", &ArmyUpg::infantryhptxt);
  t.field("archerpricetxt", &ArmyUpg::archerpricetxt);
  t.field("archerupgtxt", &ArmyUpg::archerupgtxt);
  t.field("archerlvltxt", &ArmyUpg::archerlvltxt);
  t.field("archerdmgtxt", &ArmyUpg::archerdmgtxt);
  t.field("archerhptxt", &ArmyUpg::archerhptxt);
  t.field("cavalrypricetxt", &ArmyUpg::cavalrypricetxt);
  t.field("cavalryupgtxt", &ArmyUpg::cavalryupgtxt);
  t.field("cavalrylvltxt", &ArmyUpg::cavalrylvltxt);
  t.field("cavalrydmgtxt", &ArmyUpg::cavalrydmgtxt);
  t.field("cavalryhptxt", &ArmyUpg::cavalryhptxt);
  t.field("guarddmg", &ArmyUpg::guarddmg, rules::damage());
  t.field("guardhp", &ArmyUpg::guardhp, rules::count(0, 1e6));
  t.field("infantrydmg", &ArmyUpg::infantrydmg, rules::damage());
  t.field("infantryhp", &ArmyUpg::infantryhp, rules::count(0, 1e6));
  t.field("archerdmg", &ArmyUpg::archerdmg, rules::damage());
  t.field("archerhp", &ArmyUpg::archerhp, rules::count(0, 1e6));
  t.field("cavalrydmg", &ArmyUpg::cavalrydmg, rules::damage());
  t.field("cavalryhp", &ArmyUpg::cavalryhp, rules::count(0, 1e6));
  t.field("guardcosts", &ArmyUpg::guardcosts, rules::items(1), rules::price());
  t.field("guardupcosts", &ArmyUpg::guardupcosts, rules::items(1), rules::price());
  t.field("infantrycosts", &ArmyUpg::infantrycosts, rules::items(1), rules::price());
  t.field("infantryupcosts", &ArmyUpg::infantryupcosts, rules::items(1), rules::price());
  t.field("archercosts", &ArmyUpg::archercosts, rules::items(1), rules::price());
  t.field("archerupcosts", &ArmyUpg::archerupcosts, rules::items(1), rules::price());
  t.field("cavalrycosts", &ArmyUpg::cavalrycosts, rules::items(1), rules::price());
  t.field("cavalryupcosts", &ArmyUpg::cavalryupcosts, rules::items(1), rules::price());
  t.field("guards", &ArmyUpg::guards, rules::items());
  t.field("infantries", &ArmyUpg::infantries, rules::items());
  t.field("archers", &ArmyUpg::archers, rules::items());
  t.field("cavalries", &ArmyUpg::cavalries, rules::items());
  t.field("guardalivetxt", &ArmyUpg::guardalivetxt);
  t.field("infantryalivetxt", &ArmyUpg::infantryalivetxt);
  t.field("archeralivetxt", &ArmyUpg::archeralivetxt);
  t.field("cavalryalivetxt", &ArmyUpg::cavalryalivetxt);
  t.field("fallnotice", &ArmyUpg::fallnotice);
  t.method("hireguard", &ArmyUpg::hireguard);
  t.method("hireinfantry", &ArmyUpg::hireinfantry);
  t.method("hireArcher", &ArmyUpg::hireArcher);
  t.method("hirecavalry", &ArmyUpg::hirecavalry);
  t.method("upgguard", &ArmyUpg::upgguard);
  t.method("upginfantry", &ArmyUpg::upginfantry);
  t.method("upgArcher", &ArmyUpg::upgArcher);
  t.method("upgcavalry", &ArmyUpg::upgcavalry);
  t.method("checkstatus", &ArmyUpg::checkstatus);
}

// Everything the four kinds differ in, so one hire, one upgrade and one refresh serve them all.
struct ArmyUpg::KindData {
  // A reference into levelLoader: after loadCount runs, this shows the reloaded value, and a
  // change made here is what saveCount writes. The level and the paying resource work the same
  // way.
  int& count;
  void (LevelLoader::*loadCount)();
  void (LevelLoader::*saveCount)();
  int& level;
  void (LevelLoader::*loadLevel)();
  void (LevelLoader::*saveLevel)();
  int& paying;  // wood or stone, for upgrades
  void (LevelLoader::*loadPaying)();
  void (LevelLoader::*savePaying)();
  const std::vector<int>& costs;
  const std::vector<int>& upcosts;
  const std::vector<SceneObject*>& soldiers;
  TextLabel* pricetxt;
  TextLabel* upgtxt;
  TextLabel* lvltxt;
  TextLabel* dmgtxt;
  TextLabel* hptxt;
  // The damage and health figures are the bases to which the level's share is added for display.
  int dmgFigure;
  int hpFigure;
  bool mobile;  // not a posted guard: its soldiers answer the army follow controls
};

// The braces fill KindData by position. Many neighbours share a type, such as the load and save
// pointers or the five labels, so two swapped entries would still compile; keep each case in the
// order of the struct. Guards and archers pay for upgrades in wood, infantry and cavalry in stone.
ArmyUpg::KindData ArmyUpg::kind(Kind k) {
  LevelLoader& l = levelLoader;
  switch (k) {
    case kInfantry:
      return {l.infantrynum,
              &LevelLoader::Loadinfantrynum,
              &LevelLoader::Saveinfantrynum,
              l.infantrylvl,
              &LevelLoader::Loadinfantrylvl,
              &LevelLoader::Saveinfantrylvl,
              l.rock,
              &LevelLoader::LoadRock,
              &LevelLoader::SaveRock,
              infantrycosts,
              infantryupcosts,
              infantries,
              infantrypricetxt,
              infantryupgtxt,
              infantrylvltxt,
              infantrydmgtxt,
              infantryhptxt,
              infantrydmg,
              infantryhp,
              true};
    case kArcher:
      return {l.archernum,
              &LevelLoader::Loadarchernum,
              &LevelLoader::Savearchernum,
              l.archerlvl,
              &LevelLoader::Loadarcherlvl,
              &LevelLoader::Savearcherlvl,
              l.wood,
              &LevelLoader::LoadWood,
              &LevelLoader::SaveWood,
              archercosts,
              archerupcosts,
              archers,
              archerpricetxt,
              archerupgtxt,
              archerlvltxt,
              archerdmgtxt,
              archerhptxt,
              archerdmg,
              archerhp,
              true};
    case kCavalry:
      return {l.cavalrynum,
              &LevelLoader::Loadcavalrynum,
              &LevelLoader::Savecavalrynum,
              l.cavalrylvl,
              &LevelLoader::Loadcavalrylvl,
              &LevelLoader::Savecavalrylvl,
              l.rock,
              &LevelLoader::LoadRock,
              &LevelLoader::SaveRock,
              cavalrycosts,
              cavalryupcosts,
              cavalries,
              cavalrypricetxt,
              cavalryupgtxt,
              cavalrylvltxt,
              cavalrydmgtxt,
              cavalryhptxt,
              cavalrydmg,
              cavalryhp,
              true};
    // Guard doubles as the default, so each path returns a filled view.
    case kGuard:
    default:
      return {l.guardnum,
              &LevelLoader::Loadguardnum,
              &LevelLoader::Saveguardnum,
              l.guardlvl,
              &LevelLoader::Loadguardlvl,
              &LevelLoader::Saveguardlvl,
              l.wood,
              &LevelLoader::LoadWood,
              &LevelLoader::SaveWood,
              guardcosts,
              guardupcosts,
              guards,
              guardpricetxt,
              guardupgtxt,
              guardlvltxt,
              guarddmgtxt,
              guardhptxt,
              guarddmg,
              guardhp,
              false};
  }
}

namespace {
void setText(TextLabel* label, const std::string& text) {
  if (label) label->text = text;
}
// An index into a list, or -1 when it falls outside (a saved count or level beyond the
// scene's lists must not read past them).
int entry(const std::vector<int>& list, int index) {
  // The result -1 means no entry, which callers can tell from a price as long as prices are not
  // negative.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : -1;
}
}  // namespace

std::string ArmyUpg::damageText(int level, int figure) {
  // Each level adds 2 to the base: level 5 with a figure of 10 gives 5 * 0.2 * 10 + 10 = 20.
  // to_chars writes the shortest form, so the label reads 20 without a decimal part.
  const float value = static_cast<float>(level) * 0.2f * 10.f + static_cast<float>(figure);
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

void ArmyUpg::onActivation() {
  // Looked up here as well as in start, because the first activation comes before start and
  // checkstatus may already need the follow button.
  playerUI = object().getComponent<::playerUI>();
  checkstatus();
}

void ArmyUpg::start() {
  levelLoader.Loadinfantrynum();
  levelLoader.Loadarchernum();
  levelLoader.Loadcavalrynum();
  playerUI = object().getComponent<::playerUI>();
  // Guards are left out of this test: they are posted and do not answer the follow controls.
  if (levelLoader.infantrynum > 0 || levelLoader.archernum > 0 || levelLoader.cavalrynum > 0) showFollowButton();
}

void ArmyUpg::showFollowButton() {
  if (!playerUI || !playerUI->armybtn) return;
  // While a follow order stands its stop button is up; the two are never shown together.
  if (playerUI->armyunbtn && playerUI->armyunbtn->activeSelf()) return;
  playerUI->armybtn->setActive(true);
}

void ArmyUpg::checkstatus() {
  // Locks are only ever taken away here, at experience levels 3, 4 and 5; nothing in this function
  // puts one back.
  levelLoader.Loadxplevel();
  if (levelLoader.xplevel >= 3 && infantrylock) infantrylock->setActive(false);
  if (levelLoader.xplevel >= 4 && archerlock) archerlock->setActive(false);
  if (levelLoader.xplevel >= 5 && cavalrylock) cavalrylock->setActive(false);

  // Three passes over the kinds: load all counts and levels, bring out the soldiers, then write
  // the labels.
  static constexpr Kind order[] = {kGuard, kInfantry, kArcher, kCavalry};
  for (Kind k : order) {
    KindData d = kind(k);
    (levelLoader.*d.loadCount)();
    (levelLoader.*d.loadLevel)();
  }
  for (Kind k : order) {
    KindData d = kind(k);
    // A saved count beyond the list brings out every soldier there is and no more.
    const int n = std::min(d.count, static_cast<int>(d.soldiers.size()));
    // A negative saved count makes n negative, so the loop does not run. With a count of 12 and 8
    // soldiers listed, 8 come out.
    for (int i = 0; i < n; ++i) {
      if (d.mobile) showFollowButton();
      SceneObject* soldier = d.soldiers[static_cast<size_t>(i)];
      if (!soldier) continue;
      soldier->setActive(true);
      // Since hiring and upgrading end in this function, either one also revives the fallen
      // soldiers within the saved count, of every kind and not just the one paid for.
      if (auto* g = soldier->getComponent<Guard>(); g && g->dead) g->backfromdeath();
    }
  }
  for (Kind k : order) {
    KindData d = kind(k);
    // All hired: the last hire price stays (or MAX when none was shown this run).  The level
    // and its figures are still shown as they stand, so a restart never shows zeros.
    if (d.count < static_cast<int>(d.costs.size())) {
      // The count of soldiers hired is the index of the next price: with prices 50, 80 and 120 and
      // one soldier hired, the label shows 80.
      setText(d.pricetxt, std::to_string(entry(d.costs, d.count)));
      priceShown_[k] = true;
    } else if (!priceShown_[k]) {
      setText(d.pricetxt, topLevelText);
    }
    // A saved level at the bottom of the integer range must not wrap round.
    const int up = entry(d.upcosts, saturatingSubtract(d.level, 1));
    // Level 1 pays the first upgrade price. With five prices, level 5 still shows the last one and
    // level 6 shows topLevelText, as does a level below 1.
    setText(d.upgtxt, up >= 0 && d.level >= 1 ? std::to_string(up) : std::string(topLevelText));
    setText(d.lvltxt, std::to_string(d.level));
    setText(d.dmgtxt, damageText(d.level, d.dmgFigure));
    // Health grows by 1 per level: a figure of 20 at level 3 shows 23.
    setText(d.hptxt, std::to_string(saturatingAdd(d.hpFigure, d.level)));
  }
  // The upgrade panel refreshes its own figures and the counters; without one, the counters.
  if (auto* upg = object().getComponent<playerUpg>()) upg->updateall();
  else if (auto* res = object().getComponent<resources>()) res->updateall();
}

// ================================================================ soldiers alive, falls

std::array<int, 4> ArmyUpg::alive() const {
  // The order guard, infantry, archer, cavalry is also that of the labels in showAlive and the
  // words in fallText; all of them must change together.
  const std::vector<SceneObject*>* lists[] = {&guards, &infantries, &archers, &cavalries};
  std::array<int, 4> n{};
  for (size_t k = 0; k < n.size(); ++k)
    for (SceneObject* s : *lists[k]) {
      // A soldier counts only while active in the scene, carrying a Guard and not dead, so
      // switching one off lowers the count just as a death does.
      const Guard* g = s && s->activeInHierarchy() ? s->getComponent<Guard>() : nullptr;
      if (g && !g->dead) ++n[k];
    }
  return n;
}

// One guard and two archers give "3 soldiers fell", two infantrymen alone "2 infantrymen fell", a
// single archer "An archer fell". An empty tally gives an empty text.
std::string ArmyUpg::fallText(const std::array<int, 4>& fallen) {
  static constexpr const char* one[] = {"A guard", "An infantryman", "An archer", "A horseman"};
  static constexpr const char* many[] = {"guards", "infantrymen", "archers", "horsemen"};
  int total = 0, kinds = 0;
  size_t last = 0;
  for (size_t k = 0; k < fallen.size(); ++k)
    if (fallen[k] > 0) {
      total += fallen[k];
      ++kinds;
      last = k;
    }
  if (total == 0) return "";
  if (kinds > 1) return std::to_string(total) + " soldiers fell";
  if (total == 1) return std::string(one[last]) + " fell";
  // More than one kind has already returned above, so `last` is the sole kind with losses.
  return std::to_string(total) + " " + many[last] + " fell";
}

void ArmyUpg::showAlive(const std::array<int, 4>& now) {
  TextLabel* labels[] = {guardalivetxt, infantryalivetxt, archeralivetxt, cavalryalivetxt};
  for (size_t k = 0; k < now.size(); ++k) setText(labels[k], std::to_string(now[k]) + " alive");
  // Remembering what the labels show lets frameStep leave them alone until a count changes.
  shownAlive_ = now;
}

void ArmyUpg::frameStep() {
  const std::array<int, 4> now = alive();
  if (now == shownAlive_) {
    // The time is taken off inside the condition, and only while some is left, so the notice is
    // cleared once. Emptying the tally with it makes the next notice count from zero.
    if (noticeLeft_ > 0.f && (noticeLeft_ -= scene().deltaTime()) <= 0.f) {
      fallen_ = {};
      if (fallnotice) fallnotice->setActive(false);
    }
    return;
  }
  // The first count of a run tells of no fall: soldiers were only brought into play.
  bool fell = false;
  // Kinds are compared one by one, so a gain in one does not hide a loss in another: going from 3
  // guards and 2 archers to 2 and 3 still reports one guard. A negative shown count means nothing
  // has been counted yet.
  for (size_t k = 0; k < now.size(); ++k)
    if (shownAlive_[k] >= 0 && now[k] < shownAlive_[k]) {
      // Losses add up while the notice is showing: a second guard lost before it goes turns the
      // text into "2 guards fell".
      fallen_[k] += shownAlive_[k] - now[k];
      fell = true;
    }
  showAlive(now);
  if (!fell || !fallnotice) return;
  if (auto* label = fallnotice->getComponent<TextLabel>()) label->text = fallText(fallen_);
  fallnotice->setActive(true);
  // Each new loss gives the notice its full time again.
  noticeLeft_ = noticeTime;
}

// ================================================================ hiring and upgrades

void ArmyUpg::hire(Kind k) {
  KindData d = kind(k);
  // Coins and count are loaded afresh because other components, such as the unlock pad, hold a
  // LevelLoader of their own, and the values kept here may be out of date.
  levelLoader.LoadCoin();
  (levelLoader.*d.loadCount)();
  // The price list sets the limit on hiring: with four prices, a count of 4 ends it. The test also
  // keeps a negative saved count from indexing the list.
  if (d.count < 0 || d.count >= static_cast<int>(d.costs.size())) return;
  const int price = d.costs[static_cast<size_t>(d.count)];
  // Holding exactly the price is enough. A refused hire returns before anything is changed or
  // saved.
  if (levelLoader.coin < price) return;
  levelLoader.coin -= price;
  levelLoader.SaveCoin();
  d.count += 1;
  (levelLoader.*d.saveCount)();
  // Brings out the soldier just paid for and moves the label on to the next price.
  checkstatus();
}

void ArmyUpg::upgrade(Kind k) {
  KindData d = kind(k);
  (levelLoader.*d.loadPaying)();
  (levelLoader.*d.loadLevel)();
  // The subtraction saturates, so the lowest possible saved level stays negative and is turned
  // away by the next test instead of wrapping to a large index.
  const int index = saturatingSubtract(d.level, 1);
  if (index < 0 || index >= static_cast<int>(d.upcosts.size())) return;
  const int price = d.upcosts[static_cast<size_t>(index)];
  if (d.paying < price) return;
  d.paying -= price;
  (levelLoader.*d.savePaying)();
  // Cannot overflow: the index test has already bounded the level by the length of the price list.
  // The highest level to be bought is one above that length.
  d.level += 1;
  (levelLoader.*d.saveLevel)();
  checkstatus();
}

// Forms without arguments, one per kind and action, so that each can be registered by name as a
// method.
void ArmyUpg::hireguard() { hire(kGuard); }
void ArmyUpg::hireinfantry() { hire(kInfantry); }
void ArmyUpg::hireArcher() { hire(kArcher); }
void ArmyUpg::hirecavalry() { hire(kCavalry); }
void ArmyUpg::upgguard() { upgrade(kGuard); }
void ArmyUpg::upginfantry() { upgrade(kInfantry); }
void ArmyUpg::upgArcher() { upgrade(kArcher); }
void ArmyUpg::upgcavalry() { upgrade(kCavalry); }
