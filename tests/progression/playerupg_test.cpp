// The upgrade panel, the weapon switch and the quiver on the kingdom scene, played through
// taps on the HUD only (the starting state goes into the store before the start).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "building/kingdom_run.h"
#include "enemies/enemy.h"
#include "hero/player.h"
#include "hero/plcustome.h"
#include "platform/core/fields.h"
#include "platform/fx/particle_effect.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_test_support.h"
#include "progression/playerupg.h"

namespace {

// Each path is built on the one before, so a node renamed in the scene is changed here once.
const std::string kHud = "Main Camera/HUD";
const std::string kAccess = kHud + "/Upgrade/Upgrade Access";
const std::string kPanel = kAccess + "/Upgrade Panel";
const std::string kWeapons = kHud + "/Upgrade/Weapons";

// One upgrade as the tests see it. It is also the parameter of UpgradePrices, where row becomes
// part of the test's name.
struct Item {
  const char* row;    // the panel's row
  const char* level;  // its saved level key
  // Points at the list in the live component, so the tests follow the scene's prices. The list's
  // length is also the highest level that can be bought.
  std::vector<int> playerUpg::*costs;
  const char* purchase;  // the panel's operation
};
const Item kSword{"Sword", "swordupg", &playerUpg::swordupcosts, "upsword"};
const Item kAxe{"Axe", "axeupg", &playerUpg::axeupcosts, "upaxe"};
const Item kArmour{"Armour", "armorupg", &playerUpg::armorupcosts, "uparmor"};
const Item kShield{"Shield", "shieldupg", &playerUpg::shieldupcosts, "upshield"};
const Item kBow{"Crossbow", "bowupg", &playerUpg::bowupcosts, "upbow"};

class UpgradePanel : public ::testing::Test {
 protected:
  // The fixture is built while its test is already the current one, so current_test_info() is not
  // null here.
  KingdomRun k{::testing::UnitTest::GetInstance()->current_test_info()->name()};

  // A kingdom whose hero has touched the upgrade stone, with `coins` to spend.
  void startWith(int coins) {
    // plup at 1 stands for the touched stone; without it the access to the panel stays hidden.
    k.store().setInt("plup", 1);
    k.store().setInt("coin", coins);
    k.start();
  }
  playerUpg& upg() { return k.component<playerUpg>(kHud); }
  std::string text(const std::string& path) { return k.component<ch::TextLabel>(path).text; }
  std::string rowText(const Item& i, const char* part) { return text(kPanel + "/Rows/" + i.row + "/" + part); }
  // level is the saved level, counted from 0, so the default gives the first upgrade's price. It
  // must be below the list's length, which operator[] does not check.
  int price(const Item& i, int level = 0) { return (upg().*i.costs)[static_cast<size_t>(level)]; }
  // A failed ASSERT leaves only this helper; the calling test goes on with the panel closed.
  void open() {
    k.tap(kAccess + "/Button");
    ASSERT_TRUE(k.at(kPanel).activeInHierarchy());
  }
  // Taps without looking at interactable, so the tests also use it to show that a dead button does
  // nothing.
  void buy(const Item& i) { k.tap(kPanel + "/Rows/" + i.row + "/Buy"); }
  ch::Button& buyButton(const Item& i) { return k.component<ch::Button>(kPanel + "/Rows/" + i.row + "/Buy"); }
  // The colour the buy button is drawn in this frame.
  ch::Color drawnColour(const Item& i) {
    // Finds the button by object in the interface's draw list, so the colour is the one drawn and
    // not a field of the component.
    const ch::SceneObject* b = &k.at(kPanel + "/Rows/" + i.row + "/Buy");
    for (const ch::DrawItem& d : k.scene().system<ch::UiSystem>().drawList())
      if (d.object == b) return d.color;
    // ADD_FAILURE does not return, so a default colour follows; the test has failed by then.
    ADD_FAILURE() << i.row << " buy button is not drawn";
    return {};
  }
  // -1 tells a missing key from an empty purse.
  int coins() { return k.store().getInt("coin", -1); }
  // Asks for the state in the hierarchy, so an object that is on inside a hidden group counts as
  // not shown.
  bool shown(const std::string& path) { return k.at(path).activeInHierarchy(); }
  ch::Image& quiver() { return k.component<ch::Image>(kWeapons + "/In Hand/Quiver"); }
};

TEST_F(UpgradePanel, ANewGameShowsLevelOneTheFirstPricesAndThePreviews) {
  startWith(25);
  EXPECT_TRUE(shown(kAccess + "/Button")) << "the anvil is on the HUD once the stone was touched";
  EXPECT_FALSE(shown(kPanel));
  open();
  struct Case {
    Item item;
    // The value now and the value after the purchase. Weapons show strength times ten, so the
    // sword's 1.0 with a step of 0.2 reads 10>>12; armour and shield show health.
    const char* preview;
  } cases[] = {{kSword, "10>>12"}, {kAxe, "10>>14"}, {kArmour, "50>>55"}, {kShield, "50>>60"}, {kBow, "10>>13"}};
  for (const Case& c : cases) {
    // The panel counts from 1: a saved level of 0 reads 1.
    EXPECT_EQ(rowText(c.item, "Level"), "1") << c.item.row;
    EXPECT_EQ(rowText(c.item, "Buy/Price"), std::to_string(price(c.item))) << c.item.row;
    EXPECT_EQ(rowText(c.item, "Preview"), c.preview) << c.item.row;
  }
  EXPECT_EQ(text(kPanel + "/Coins"), "25");
  // Wood and stone were not put in the store by this test, so these are a new game's 10 of each.
  EXPECT_EQ(text(kPanel + "/Wood"), "10");
  EXPECT_EQ(text(kPanel + "/Stone"), "10");

  k.tap(kPanel + "/Close");
  EXPECT_FALSE(shown(kPanel));
  EXPECT_TRUE(shown(kAccess + "/Button"));
}

TEST_F(UpgradePanel, BeforeTheStoneThereIsNoWayIn) {
  // Enough money, so it is only the missing plup that keeps the access hidden.
  k.store().setInt("coin", 500);
  k.start();
  EXPECT_FALSE(shown(kAccess));
}

TEST_F(UpgradePanel, TwoSwordUpgradesGiveTheSummedStrengthAndAHitOfIt) {
  k.store().setInt("coin", 0);
  k.store().setInt("plup", 1);
  k.store().setInt("zone", 5);  // the mage's camp is there to fight at
  k.start();
  // Prices are read from the component, so the purse can be filled only after the start. Holding
  // exactly both prices, it must end at 0 if each purchase charges its own.
  const int both = price(kSword, 0) + price(kSword, 1);
  k.store().setInt("coin", both);
  open();
  buy(kSword);
  buy(kSword);
  // Added in two steps, as two purchases do it. In float that gives 1.4000001, and the store is
  // compared exactly.
  const float twoSteps = (1.f + playerUpg::swordStep) + playerUpg::swordStep;
  EXPECT_EQ(twoSteps, 1.4000001f);
  EXPECT_EQ(k.store().getFloat("playerdmg", 0.f), twoSteps);
  EXPECT_EQ(k.store().getInt("swordupg", -1), 2);
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(rowText(kSword, "Preview"), "14>>16");
  EXPECT_EQ(rowText(kSword, "Level"), "3");
  EXPECT_EQ(rowText(kSword, "Buy/Price"), std::to_string(price(kSword, 2)));
  EXPECT_EQ(text(kHud + "/Coins"), "0") << "the purchase refreshes the HUD's counters";

  // A real fight at the mage's camp: each sword blow takes that strength off a captor.
  k.tap(kPanel + "/Close");
  Player& hero = k.component<Player>("Hero");
  std::vector<Enemy*> captors;
  k.at("Kingdom/Mage Camp/Captors").getComponentsInChildren<Enemy>(captors, true);
  ASSERT_FALSE(captors.empty());
  for (Enemy* e : captors) e->hp = e->fhp = 100.f;  // long enough to watch several blows
  ch::Vec3 camp = k.at("Kingdom/Mage Camp").position();
  k.hero().setPosition(camp + ch::Vec3(7.f, 0.f, 0.f));  // arrived east of the camp
  k.idle(2);
  k.walkTo(camp.x + 3.f, camp.z, 0.5f);
  std::vector<float> drops;
  std::vector<float> last;
  for (Enemy* e : captors) last.push_back(e->hp);
  // Compares each captor's health with the last look and notes the difference as one blow. With !=
  // a rise would be noted too, as a negative drop, and fail the check below. It ends at three
  // blows or after 20 seconds' worth of frames.
  k.runUntil(
      [&] {
        for (size_t i = 0; i < captors.size(); ++i) {
          if (captors[i]->hp != last[i]) drops.push_back(last[i] - captors[i]->hp);
          last[i] = captors[i]->hp;
        }
        return drops.size() >= 3;
      },
      60 * 20);
  ASSERT_GE(drops.size(), 3u) << "the hero fights the captors";
  // Needs a tolerance: near 100 neighbouring floats lie about 7.6e-6 apart, so the health left
  // after a blow is rounded.
  for (float d : drops) EXPECT_NEAR(d, twoSteps, 1e-5f);
  EXPECT_GT(hero.hp, 0.f);
}

TEST_F(UpgradePanel, AShieldRaisesFullAndCurrentHealthAtOnceAndShows) {
  startWith(0);
  Player& hero = k.component<Player>("Hero");
  // 12 tells the outcomes apart: adding the shield's ten would give 22, while filling up to the
  // new maximum gives 60.
  hero.hp = 12.f;  // badly hurt
  k.store().setInt("coin", price(kShield));
  open();
  EXPECT_FALSE(shown("Hero/Model/Arm L/Shield")) << "a new hero carries no shield";
  buy(kShield);
  EXPECT_EQ(k.store().getInt("playerhp", 0), 60);
  EXPECT_EQ(hero.fhp, 60.f);
  EXPECT_EQ(hero.hp, 60.f);
  EXPECT_TRUE(shown("Hero/Model/Arm L/Shield"));
  EXPECT_EQ(rowText(kShield, "Preview"), "60>>70");
  // Armour and shield raise the same playerhp, so buying one moves the other's preview from 50>>55
  // to 60>>65.
  EXPECT_EQ(rowText(kArmour, "Preview"), "60>>65");
  EXPECT_EQ(coins(), 0);
}

// Uses WithParamInterface because UpgradePanel already brings in ::testing::Test; TestWithParam
// would add it a second time.
class UpgradePrices : public UpgradePanel, public ::testing::WithParamInterface<Item> {};

TEST_P(UpgradePrices, OneCoinShortDoesNothingExactlyThePriceLeavesNone) {
  const Item item = GetParam();
  startWith(0);
  const int p = price(item);
  k.store().setInt("coin", p - 1);
  open();
  EXPECT_FALSE(buyButton(item).interactable);
  const ch::Color dim = drawnColour(item);
  buy(item);
  // The level key may not exist yet, so the default 0 reads as not bought.
  EXPECT_EQ(k.store().getInt(item.level, 0), 0);
  EXPECT_EQ(coins(), p - 1);

  // One more coin (as a pickup would bring it): the open panel follows and the button wakes.
  k.store().setInt("coin", p);
  // The open panel takes up the new coin count during a frame, so one has to pass before the
  // button is looked at.
  k.frame();
  EXPECT_TRUE(buyButton(item).interactable);
  EXPECT_GT(drawnColour(item).r, dim.r) << "a button that cannot be pressed is drawn dimmed";
  buy(item);
  EXPECT_EQ(k.store().getInt(item.level, 0), 1);
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(rowText(item, "Level"), "2");
}

TEST_P(UpgradePrices, AnItemAtItsMaximumCannotBeBought) {
  const Item item = GetParam();
  k.store().setInt("plup", 1);
  k.store().setInt("coin", 1000000);
  // Loaded but not yet run: the maximum is the length of the component's price list, so the scene
  // must exist before the level can be stored, and the level must be there before the first frame.
  k.load();
  const int max = static_cast<int>((upg().*item.costs).size());
  k.store().setInt(item.level, max);
  k.frame();
  const float dmg = k.store().getFloat("playerdmg", 1.f);  // a new game's values
  const int hp = k.store().getInt("playerhp", 50);
  open();
  EXPECT_EQ(rowText(item, "Buy/Price"), playerUpg::maxLabel);
  // A list of max prices allows max upgrades, and the panel shows one more than the saved level.
  EXPECT_EQ(rowText(item, "Level"), std::to_string(max + 1));
  EXPECT_FALSE(buyButton(item).interactable);
  buy(item);
  ASSERT_TRUE(upg().callMethod(item.purchase));  // a call wired some other way fares no better
  EXPECT_EQ(k.store().getInt(item.level, 0), max);
  EXPECT_EQ(coins(), 1000000);
  EXPECT_EQ(k.store().getFloat("playerdmg", 1.f), dmg);
  EXPECT_EQ(k.store().getInt("playerhp", 50), hp);
}

// Names of generated tests may hold only letters, digits and underscores, so each row name has to
// stay a single plain word.
INSTANTIATE_TEST_SUITE_P(Items, UpgradePrices, ::testing::Values(kSword, kAxe, kArmour, kShield, kBow),
                         [](const ::testing::TestParamInfo<Item>& i) { return std::string(i.param.row); });

TEST_F(UpgradePanel, TheFirstAxeAndCrossbowUpgradesShowTheirSwitchButtons) {
  startWith(1000);
  EXPECT_TRUE(shown(kWeapons + "/In Hand/Sword"));
  EXPECT_FALSE(shown(kWeapons + "/Axe Set"));
  EXPECT_FALSE(shown(kWeapons + "/Bow Set"));
  open();
  buy(kAxe);
  EXPECT_TRUE(shown(kWeapons + "/Axe Set")) << "at once";
  EXPECT_FALSE(shown(kWeapons + "/Bow Set"));
  buy(kBow);
  EXPECT_TRUE(shown(kWeapons + "/Bow Set"));
  k.tap(kPanel + "/Close");

  plcustome& outfit = k.component<plcustome>("Hero");
  Player& hero = k.component<Player>("Hero");
  k.tap(kWeapons + "/Axe Set");
  EXPECT_TRUE(shown("Hero/Model/Arm R/Axe"));
  EXPECT_FALSE(shown("Hero/Model/Arm R/Sword"));
  EXPECT_TRUE(shown(kWeapons + "/In Hand/Axe"));
  EXPECT_FALSE(shown(kWeapons + "/In Hand/Sword"));
  EXPECT_TRUE(shown(kWeapons + "/Sword Set"));
  EXPECT_FALSE(shown(kWeapons + "/Axe Set"));
  // Sword and axe share a reach of 3 and the crossbow has 6, so the check after switching back to
  // the sword would catch a long reach left behind.
  EXPECT_EQ(outfit.range->radius, 3.f);

  k.tap(kWeapons + "/Bow Set");
  EXPECT_TRUE(shown("Hero/Model/Arm R/Crossbow"));
  EXPECT_FALSE(shown("Hero/Model/Arm R/Axe"));
  EXPECT_TRUE(hero.crossbow);
  EXPECT_EQ(outfit.range->radius, 6.f);
  EXPECT_TRUE(shown(kWeapons + "/In Hand/Crossbow"));
  EXPECT_TRUE(shown(kWeapons + "/In Hand/Quiver"));
  EXPECT_TRUE(shown(kWeapons + "/Sword Set"));
  EXPECT_TRUE(shown(kWeapons + "/Axe Set")) << "the axe stays at hand to switch back to";
  EXPECT_FALSE(shown(kWeapons + "/Bow Set")) << "the crossbow in hand is not shown twice";

  k.tap(kWeapons + "/Sword Set");
  EXPECT_TRUE(shown("Hero/Model/Arm R/Sword"));
  EXPECT_FALSE(hero.crossbow);
  EXPECT_EQ(outfit.range->radius, 3.f);
  EXPECT_FALSE(shown(kWeapons + "/Sword Set"));
  EXPECT_TRUE(shown(kWeapons + "/Axe Set"));
  EXPECT_FALSE(shown(kWeapons + "/In Hand/Quiver"));
}

// Whichever weapon is in hand, the column shows every weapon owned exactly once: the one in
// hand on its disc, the others as buttons.  Buying while the axe is in hand changes nothing.
TEST_F(UpgradePanel, TheWeaponColumnShowsEveryOwnedWeaponOnce) {
  // Must come before startWith(), which starts the run: the crossbow is owned from the first
  // frame, the axe is not.
  k.store().setInt("bowupg", 1);
  startWith(1000);
  struct Weapon {
    const char* name;
    std::string icon, button;
  };
  const Weapon weapons[] = {{"sword", kWeapons + "/In Hand/Sword", kWeapons + "/Sword Set"},
                            {"axe", kWeapons + "/In Hand/Axe", kWeapons + "/Axe Set"},
                            {"crossbow", kWeapons + "/In Hand/Crossbow", kWeapons + "/Bow Set"}};
  // Counts a weapon in both places, so a missing one gives 0 and a doubled one gives 2. Sword and
  // crossbow are owned throughout; only the axe changes, hence the flag.
  auto check = [&](const std::string& when, bool axeOwned) {
    for (const Weapon& w : weapons) {
      const int times = (shown(w.icon) ? 1 : 0) + (shown(w.button) ? 1 : 0);
      const bool owned = std::string(w.name) != "axe" || axeOwned;
      EXPECT_EQ(times, owned ? 1 : 0) << w.name << " " << when;
    }
    EXPECT_EQ(shown(kWeapons + "/In Hand/Quiver"), shown(kWeapons + "/In Hand/Crossbow")) << when;
  };
  check("at the start", false);
  k.tap(kWeapons + "/Bow Set");
  check("with the crossbow in hand, no axe yet", false);
  open();
  buy(kAxe);
  k.tap(kPanel + "/Close");
  check("the axe bought with the crossbow in hand", true);
  // Beginning with the crossbow in hand, the first six taps make each possible switch between two
  // of the three weapons once. The seventh puts the axe in hand for the purchases that follow.
  for (const char* tap : {"/Axe Set", "/Bow Set", "/Sword Set", "/Axe Set", "/Sword Set", "/Bow Set", "/Axe Set"}) {
    k.tap(kWeapons + tap);
    check(std::string("after tapping ") + tap, true);
  }
  open();
  buy(kAxe);
  buy(kBow);
  k.tap(kPanel + "/Close");
  check("upgrades bought with the axe in hand", true);
}

TEST_F(UpgradePanel, SixBoltsEmptyTheQuiverThenTheSwordUntilItRefills) {
  k.store().setInt("plup", 1);
  k.store().setInt("bowupg", 1);
  k.store().setFloat("playerdmg", 1.3f);
  k.store().setInt("zone", 5);
  k.start();
  Player& hero = k.component<Player>("Hero");
  std::vector<Enemy*> captors;
  k.at("Kingdom/Mage Camp/Captors").getComponentsInChildren<Enemy>(captors, true);
  // Six bolts of 1.3 take 7.8 at most, so no captor falls while the quiver is being emptied.
  for (Enemy* e : captors) e->hp = e->fhp = 100.f;
  k.tap(kWeapons + "/Bow Set");
  ASSERT_TRUE(hero.crossbow);
  ASSERT_EQ(quiver().fillAmount(), 1.f);

  // Within crossbow reach of the camp, the hero shoots; every bolt that lands costs 1.3.
  ch::Vec3 camp = k.at("Kingdom/Mage Camp").position();
  k.hero().setPosition(camp + ch::Vec3(7.f, 0.f, 0.f));  // within crossbow reach of a captor
  k.idle(2);
  // Bolts fired already are read off the gauge; from here on each is watched.
  float lastFill = quiver().fillAmount();
  std::vector<float> fills;
  // Rebuilds the gauge's steps from before the watch by taking off one boltShare at a time. If it
  // stands at 0.6, the loop notes 0.8 and 0.6 and stops; the 1e-4 absorbs rounding. If it is still
  // full, nothing is noted.
  for (float f = 1.f; f > lastFill + 1e-4f;) fills.push_back(f -= playerUpg::boltShare);
  float lost = 0.f;
  std::vector<float> last;
  for (Enemy* e : captors) last.push_back(e->hp);
  k.runUntil(
      [&] {
        for (size_t i = 0; i < captors.size(); ++i) {
          if (captors[i]->hp < last[i]) {
            EXPECT_NEAR(last[i] - captors[i]->hp, 1.3f, 1e-5f);
            lost += last[i] - captors[i]->hp;
          }
          last[i] = captors[i]->hp;
        }
        // Only a fall is noted. The sixth bolt empties the gauge, but the first refill step in the
        // same frame leaves it above the sliver, so that bolt adds no entry and the list ends at
        // five.
        if (quiver().fillAmount() < lastFill) fills.push_back(quiver().fillAmount());
        lastFill = quiver().fillAmount();
        // The crossbow leaves the hero's hand when the quiver is empty, which ends the watch;
        // otherwise it gives up after 30 seconds' worth of frames.
        return !hero.crossbow;
      },
      60 * 30);
  // Five bolts leave a sliver; the sixth empties the gauge, whose refill takes its first
  // step in the same frame.
  ASSERT_EQ(fills.size(), 5u) << "six bolts, not five";
  // Taking a fifth off 1 five times in float does not end at zero. This remainder is why there is
  // a sixth bolt, so it is compared exactly.
  EXPECT_EQ(fills[4], 0.0000000298023224f);
  // One frame's share of the refill at 60 frames a second.
  EXPECT_NEAR(quiver().fillAmount(), playerUpg::refillRate / 60.f, 1e-6f);
  EXPECT_GT(lost, 0.f) << "the bolts hurt the captors";
  EXPECT_TRUE(hero.nomorearrow->isPlaying());
  EXPECT_TRUE(shown("Hero/Model/Arm R/Sword"));
  EXPECT_FALSE(shown("Hero/Model/Arm R/Crossbow"));
  EXPECT_TRUE(shown(kWeapons + "/In Hand/Sword"));
  EXPECT_FALSE(shown(kWeapons + "/In Hand/Quiver"));
  // 9.8 seconds and then 10.1 lie on either side of the ten-second refill, so the test does not
  // hang on the exact frame.
  k.scene().run(9.8);
  EXPECT_LT(quiver().fillAmount(), 1.f);
  k.scene().run(0.3);
  EXPECT_EQ(quiver().fillAmount(), 1.f) << "full again ten seconds later";
}

TEST_F(UpgradePanel, ArmourShowsFromTheFirstUpgradeAndTheBetterHelmetFromTheSecond) {
  // An owned horse is what shows the Mount button tapped further down.
  k.store().setInt("horse", 1);
  startWith(10000);
  const std::string body = "Hero/Model/";
  EXPECT_FALSE(shown(body + "Armour"));
  EXPECT_TRUE(shown(body + "Helmet 1"));
  EXPECT_FALSE(shown(body + "Helmet 2"));
  open();
  buy(kArmour);
  EXPECT_TRUE(shown(body + "Armour"));
  EXPECT_TRUE(shown(body + "Helmet 1"));
  EXPECT_FALSE(shown(body + "Helmet 2"));
  buy(kArmour);
  EXPECT_TRUE(shown(body + "Armour"));
  EXPECT_FALSE(shown(body + "Helmet 1"));
  EXPECT_TRUE(shown(body + "Helmet 2"));
  buy(kShield);
  buy(kBow);
  k.tap(kPanel + "/Close");
  k.tap(kWeapons + "/Bow Set");

  // On the horse the rider wears all of it and keeps the crossbow in hand.
  k.tap(kHud + "/Mount");
  // The mounted hero is a separate object with its own model, Player and plcustome, so outfit,
  // weapon and reach all have to be carried over and are checked again here.
  const std::string rider = "Hero Mounted/Model/Rider/";
  ASSERT_TRUE(k.at("Hero Mounted").activeInHierarchy());
  EXPECT_TRUE(shown(rider + "Armour"));
  EXPECT_TRUE(shown(rider + "Helmet 2"));
  EXPECT_FALSE(shown(rider + "Helmet 1"));
  EXPECT_TRUE(shown(rider + "Arm R/Crossbow"));
  EXPECT_FALSE(shown(rider + "Arm R/Sword"));
  EXPECT_FALSE(shown(rider + "Arm L/Shield")) << "the crossbow takes both hands";
  EXPECT_TRUE(k.component<Player>("Hero Mounted").crossbow);
  EXPECT_EQ(k.component<plcustome>("Hero Mounted").range->radius, 6.f);
}

TEST_F(UpgradePanel, ArmourAndShieldComeBackOnTheNextStart) {
  k.store().setInt("armorupg", 2);
  k.store().setInt("shieldupg", 1);
  k.start();
  EXPECT_TRUE(shown("Hero/Model/Armour"));
  EXPECT_TRUE(shown("Hero/Model/Helmet 2"));
  EXPECT_FALSE(shown("Hero/Model/Helmet 1"));
  EXPECT_TRUE(shown("Hero/Model/Arm L/Shield"));
  // The levels were stored without playerhp, so full health is a new game's 50. A start that added
  // the bonuses again by level would give 50 + 2 * 5 + 10 = 70.
  EXPECT_EQ(k.component<Player>("Hero").fhp, 50.f) << "health comes from playerhp alone";
}

TEST(PriceLists, APriceListWithANegativeOrBrokenEntryIsRefusedNamingIt) {
  struct Case {
    nlohmann::json list;
    // A part of the expected message. Items are counted from 0, so the second entry is item 1.
    const char* mentions;
  } cases[] = {{{30, -5, 60}, "item 1: must be from 0 to 1000000, got -5"}, {{30, 1.5}, "item 1"}, {"thirty", "expected a list"}};
  for (const Case& c : cases) {
    // A bare scene will do, because the list is refused while the field is being set, before any
    // frame runs.
    ch::Scene scene;
    auto* upg = scene.createObject("HUD")->addComponent<playerUpg>();
    try {
      uitest::setFields(scene, *upg, {{"swordupcosts", c.list}});
      // Reached only if the list was taken without an exception; the loop then goes on to the next
      // case.
      ADD_FAILURE() << "accepted " << c.list.dump();
    } catch (const ch::FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

TEST_F(UpgradePanel, TheShieldFollowsTheWeaponInHandOnlyOnceOneIsBought) {
  // Both levels are stored before the start, so the axe and crossbow buttons are there to tap from
  // the beginning.
  k.store().setInt("axeupg", 1);
  k.store().setInt("bowupg", 1);
  startWith(1000);
  const std::string shield = "Hero/Model/Arm L/Shield";
  // Without a shield no switch ever shows one.
  for (const char* b : {"/Axe Set", "/Bow Set", "/Sword Set"}) {
    k.tap(kWeapons + b);
    EXPECT_FALSE(shown(shield)) << b;
  }
  // Bought while the crossbow is in hand, it shows (the purchase dresses the hero) until the
  // next switch decides again.
  k.tap(kWeapons + "/Bow Set");
  open();
  buy(kShield);
  EXPECT_TRUE(shown(shield));
  EXPECT_TRUE(k.component<Player>("Hero").crossbow);
  k.tap(kPanel + "/Close");
  k.tap(kWeapons + "/Axe Set");
  EXPECT_TRUE(shown(shield));
  k.tap(kWeapons + "/Bow Set");
  // The crossbow was also in hand when the shield showed after the purchase; it is the switch that
  // hides it.
  EXPECT_FALSE(shown(shield));
}

}  // namespace
