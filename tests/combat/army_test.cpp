// The army in the kingdom, end to end: the panel opened and its buttons tapped on the HUD,
// soldiers hired, levelled, fallen and hired again, a guard's beat, a meal of fish, and the
// follow controls.  The starting state is set in the store, as `crownhold set` does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "building/kingdom_run.h"
#include "combat/armyupg.h"
#include "combat/guard.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_test_support.h"
#include "progression/playerui.h"

namespace {

const std::string kHud = "Main Camera/HUD";
const std::string kPanel = kHud + "/Army/Panel";

int saved(KingdomRun& k, const char* key) { return k.store().getInt(key, -999); }
const std::string& textOf(KingdomRun& k, const std::string& path) { return k.component<ch::TextLabel>(path).text; }
Guard& soldier(KingdomRun& k, const std::string& name) {
  const bool posted = name.rfind("Guard", 0) == 0;
  return k.component<Guard>("Kingdom/Army/" + std::string(posted ? "Guards/" : "Troops/") + name);
}
void openPanel(KingdomRun& k) {
  k.tap(kHud + "/Army/Open");
  ASSERT_TRUE(k.at(kPanel).activeInHierarchy());
}

TEST(ArmyPanel, NewGameShowsTheGuardAndCoversTheLaterKinds) {
  KingdomRun k("army-new");
  k.start();
  EXPECT_FALSE(k.at(kPanel).activeSelf()) << "closed until the player opens it";
  auto& army = k.component<ArmyUpg>(kHud);
  // The kingdom's own figures are those of its guard: damage shown ten times over.
  openPanel(k);
  Guard& guard = soldier(k, "Guard 1");
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Damage"), std::to_string(static_cast<int>(guard.dmg * 10.f + 0.5f)));
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Health"), std::to_string(static_cast<int>(guard.hp)));
  k.tap(kPanel + "/Close");

  army.guarddmg = 10;
  army.guardhp = 50;
  openPanel(k);
  for (const char* kind : {"Infantry", "Archer", "Cavalry"})
    EXPECT_TRUE(k.at(kPanel + "/" + kind + "/Lock").activeInHierarchy()) << kind;
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Hire/Price"), std::to_string(army.guardcosts.at(0)));
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Upgrade/Price"), std::to_string(army.guardupcosts.at(0)));
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Level"), "1");
  ASSERT_EQ(army.guarddmg, 10);
  ASSERT_EQ(army.guardhp, 50);
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Damage"), "12");
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Health"), "51");

  // A covered section takes no taps: the cover lies over its buttons.
  k.store().setInt("coin", 10000);
  k.tap(kPanel + "/Infantry/Hire");
  EXPECT_EQ(k.store().getInt("infantrynum", 0), 0);
  EXPECT_EQ(saved(k, "coin"), 10000);

  k.tap(kPanel + "/Close");
  EXPECT_FALSE(k.at(kPanel).activeSelf());
}

TEST(ArmyPanel, APriceBelowZeroIsRefusedWhenTheSceneLoads) {
  ch::Scene scene;
  auto* army = scene.createObject("HUD")->addComponent<ArmyUpg>();
  uitest::setFields(scene, *army, nlohmann::json::parse(R"({"guardcosts": [20, 0, 60]})"));
  EXPECT_EQ(army->guardcosts, (std::vector<int>{20, 0, 60}));
  try {
    uitest::setFields(scene, *army, nlohmann::json::parse(R"({"cavalryupcosts": [40, -5]})"));
    ADD_FAILURE() << "a negative price must be refused";
  } catch (const ch::FieldError& e) {
    EXPECT_NE(std::string(e.what()).find("item 1: must be from 0 to 1000000, got -5"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(army->cavalryupcosts.empty()) << "nothing half-set";
}

TEST(ArmyPanel, DamageFiguresAreSinglePrecision) {
  struct Case {
    int level, figure;
    const char* text;
  } cases[] = {{1, 10, "12"}, {2, 10, "14"}, {12, 0, "24"}, {13, 0, "26.000002"}, {5, -3, "7"}};
  for (const Case& c : cases) EXPECT_EQ(ArmyUpg::damageText(c.level, c.figure), c.text) << c.level << " " << c.figure;
}

// Hiring guards with exactly their prices leaves no coins; each guard appears at its post and
// walks its beat, 3 units either side on the world z axis, turning within 0.5 of each end.
TEST(ArmyPanel, GuardsHiredWithTheirExactPricesWalkTheirBeats) {
  KingdomRun k("army-guard");
  k.store().setInt("coin", 20);
  k.start();
  openPanel(k);
  ASSERT_EQ(k.component<ArmyUpg>(kHud).guardcosts, (std::vector<int>{20, 40, 60}));
  Guard& g = soldier(k, "Guard 1");
  EXPECT_FALSE(g.object().activeSelf());
  k.tap(kPanel + "/Guard/Hire");
  EXPECT_EQ(saved(k, "coin"), 0);
  EXPECT_EQ(saved(k, "guardnum"), 1);
  EXPECT_TRUE(g.object().activeInHierarchy());
  auto atPost = [&](const char* n) {
    Guard& one = soldier(k, n);
    ASSERT_NE(one.postpos, nullptr) << n;
    EXPECT_LT(ch::distance(one.object().position(), one.postpos->position()), 0.5f) << n << " appears at its post";
  };
  atPost("Guard 1");
  EXPECT_FALSE(soldier(k, "Guard 2").object().activeSelf());
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Hire/Price"), "40") << "the next guard's price";
  k.tap(kPanel + "/Guard/Hire");
  EXPECT_EQ(saved(k, "guardnum"), 1) << "no coins, no guard";
  k.store().setInt("coin", 100);
  k.tap(kPanel + "/Guard/Hire");
  atPost("Guard 2");
  k.tap(kPanel + "/Guard/Hire");
  atPost("Guard 3");
  EXPECT_EQ(saved(k, "coin"), 0);
  EXPECT_EQ(saved(k, "guardnum"), 3);
  k.tap(kPanel + "/Close");

  struct Track {
    Guard* g;
    ch::Vec3 post;
    float minZ = 1e9f, maxZ = -1e9f, lastZ = 0.f, lastDz = 0.f, offPath = 0.f;
    int turns = 0;
  };
  std::vector<Track> tracks;
  for (const char* n : {"Guard 1", "Guard 2", "Guard 3"}) {
    Guard& one = soldier(k, n);
    ASSERT_NE(one.postpos, nullptr) << n;
    tracks.push_back({&one, one.postpos->position()});
    tracks.back().lastZ = one.object().position().z;
  }
  for (int i = 0; i < 60 * 20; ++i) {
    k.frame();
    for (Track& t : tracks) {
      const ch::Vec3 p = t.g->object().position();
      t.offPath = std::max(t.offPath, std::abs(p.x - t.post.x));
      t.minZ = std::min(t.minZ, p.z);
      t.maxZ = std::max(t.maxZ, p.z);
      const float dz = p.z - t.lastZ;
      if (std::abs(dz) > 1e-4f) {
        if (t.lastDz != 0.f && (dz > 0.f) != (t.lastDz > 0.f)) ++t.turns;
        t.lastDz = dz;
      }
      t.lastZ = p.z;
    }
  }
  for (const Track& t : tracks) {
    const std::string& n = t.g->object().name();
    EXPECT_LT(t.offPath, 0.6f) << n << ": the beat runs along z, straight";
    EXPECT_GE(t.turns, 2) << n << " turns at both ends";
    EXPECT_NEAR(t.maxZ, t.post.z + 3.f, 0.5f) << n;
    EXPECT_NEAR(t.minZ, t.post.z - 3.f, 0.5f) << n;
  }
}

// A soldier that falls lowers its kind's count (never below 0) and is gone 3 s later; hiring
// again at that price brings it back at its start, at full health.
TEST(ArmyPanel, AFallenSoldierIsHiredAgainAtItsPrice) {
  KingdomRun k("army-fall");
  k.store().setInt("coin", 60);
  k.start();
  openPanel(k);
  k.tap(kPanel + "/Guard/Hire");
  k.tap(kPanel + "/Guard/Hire");
  ASSERT_EQ(saved(k, "guardnum"), 2);
  ASSERT_EQ(saved(k, "coin"), 0);
  Guard& second = soldier(k, "Guard 2");
  const ch::Vec3 start = second.object().position();
  k.idle(120);
  ASSERT_GT(ch::distance(second.object().position(), start), 0.5f) << "it has walked off its start";

  second.hp = 0.f;
  second.damage();
  EXPECT_TRUE(second.dead);
  EXPECT_EQ(second.object().tag(), "Untagged");
  EXPECT_EQ(saved(k, "guardnum"), 1);
  second.damage();  // a late blow on the fallen
  EXPECT_EQ(saved(k, "guardnum"), 1) << "one fall, one soldier less";
  // An enemy walking out of its reach does not send the fallen guard back to its beat.
  ch::SceneObject* enemy = k.scene().createObject("Raider");
  enemy->setTag("Enemy");
  ch::ContactInfo leaving;
  leaving.other = enemy;
  const ch::Vec3 fellAt = second.object().position();
  second.triggerLeave(leaving);
  k.idle(30);
  EXPECT_LT(ch::distance(second.object().position(), fellAt), 0.01f) << "it lies where it fell";
  k.idle(149);
  EXPECT_TRUE(second.object().activeSelf());
  k.idle(2);
  EXPECT_FALSE(second.object().activeSelf()) << "gone 3 s after the fall";

  k.store().setInt("guardnum", 0);
  soldier(k, "Guard 1").hp = 0.f;
  soldier(k, "Guard 1").damage();
  EXPECT_EQ(saved(k, "guardnum"), 0) << "never below 0";

  k.store().setInt("guardnum", 1);
  k.store().setInt("coin", 40);
  k.tap(kPanel + "/Guard/Hire");
  EXPECT_EQ(saved(k, "coin"), 0) << "the second guard's price again";
  EXPECT_TRUE(second.object().activeInHierarchy());
  EXPECT_FALSE(second.dead);
  EXPECT_EQ(second.object().tag(), "Guard");
  EXPECT_FLOAT_EQ(second.hp, second.fhp);
  EXPECT_LT(ch::distance(second.object().position(), start), 0.05f) << "back at its start";
  k.idle(60);
  EXPECT_FALSE(second.dead) << "its fall does not play again";
  EXPECT_GT(ch::distance(second.object().position(), start), 0.2f) << "and it walks its beat";
}

// The panel shows each kind's soldiers standing alive, and the HUD tells of every fall while
// the panel is closed, naming the kind, until a few seconds after the last one.
TEST(ArmyPanel, ShowsTheSoldiersAliveAndTellsOfEveryFall) {
  KingdomRun k("army-alive");
  k.store().setInt("xplevel", 3);
  k.store().setInt("coin", 1000);
  k.start();
  const std::string notice = kHud + "/Experience/Fall Notice";
  openPanel(k);
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Alive"), "0 alive");
  k.tap(kPanel + "/Guard/Hire");
  k.tap(kPanel + "/Guard/Hire");
  k.tap(kPanel + "/Infantry/Hire");
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Alive"), "2 alive");
  EXPECT_EQ(textOf(k, kPanel + "/Infantry/Alive"), "1 alive");
  EXPECT_EQ(textOf(k, kPanel + "/Archer/Alive"), "0 alive");
  EXPECT_FALSE(k.at(notice).activeInHierarchy()) << "hiring is no fall";
  k.tap(kPanel + "/Close");

  auto fell = [&](const std::string& name) {
    Guard& g = soldier(k, name);
    g.hp = 0.f;
    g.damage();
    k.idle(2);
  };
  fell("Guard 2");
  ASSERT_TRUE(k.at(notice).activeInHierarchy()) << "a fall is told with the panel closed";
  EXPECT_EQ(textOf(k, notice), "A guard fell");
  k.idle(60);
  fell("Guard 1");
  EXPECT_EQ(textOf(k, notice), "2 guards fell") << "falls close together add up";
  k.idle(static_cast<int>(ArmyUpg::noticeTime * 60) + 5);
  EXPECT_FALSE(k.at(notice).activeInHierarchy()) << "gone a while after the last fall";
  fell("Infantry 1");
  EXPECT_EQ(textOf(k, notice), "An infantryman fell") << "a new notice counts afresh";
  openPanel(k);
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Alive"), "0 alive");
  EXPECT_EQ(textOf(k, kPanel + "/Infantry/Alive"), "0 alive");
  k.tap(kPanel + "/Guard/Hire");
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Alive"), "1 alive");
  EXPECT_EQ(ArmyUpg::fallText({1, 0, 2, 0}), "3 soldiers fell");
  EXPECT_EQ(ArmyUpg::fallText({0, 0, 0, 3}), "3 horsemen fell");
}

// Three guards hired; the second falls (count 2): the next refresh brings back the first two
// and leaves the third in play.  With the third fallen instead, it stays gone until hired.
TEST(ArmyPanel, ARefreshRevivesOnlyTheHiredPlaces) {
  for (int fallen : {1, 2}) {
    KingdomRun k("army-refresh-" + std::to_string(fallen));
    k.store().setInt("guardnum", 3);
    k.start();
    const std::string names[] = {"Guard 1", "Guard 2", "Guard 3"};
    Guard& down = soldier(k, names[fallen]);
    down.hp = 0.f;
    down.damage();
    k.idle(200);
    ASSERT_EQ(saved(k, "guardnum"), 2);
    ASSERT_FALSE(down.object().activeSelf());
    openPanel(k);  // opening the panel refreshes it
    int standing = 0;
    for (const std::string& n : names) standing += soldier(k, n).object().activeSelf() ? 1 : 0;
    EXPECT_EQ(standing, fallen == 1 ? 3 : 2) << "fallen index " << fallen;
    EXPECT_EQ(down.object().activeSelf(), fallen == 1);
  }
}

TEST(ArmyPanel, LevelsOpenCoversAndUpgradesPayByKind) {
  KingdomRun k("army-levels");
  k.store().setInt("xplevel", 3);
  k.store().setInt("wood", 100);
  k.store().setInt("rock", 100);
  k.store().setInt("coin", 1000);
  k.start();
  openPanel(k);
  EXPECT_FALSE(k.at(kPanel + "/Infantry/Lock").activeSelf()) << "level 3 uncovers the infantry";
  EXPECT_TRUE(k.at(kPanel + "/Archer/Lock").activeSelf());
  EXPECT_TRUE(k.at(kPanel + "/Cavalry/Lock").activeSelf());
  auto& army = k.component<ArmyUpg>(kHud);

  k.tap(kPanel + "/Infantry/Hire");
  ASSERT_EQ(saved(k, "infantrynum"), 1);
  Guard& inf = soldier(k, "Infantry 1");
  const float hp1 = inf.hp, dmg1 = inf.dmg;
  EXPECT_TRUE(k.at(kHud + "/Army/Follow").activeSelf()) << "infantry can be called to follow";

  k.tap(kPanel + "/Infantry/Upgrade");
  EXPECT_EQ(saved(k, "infantrylvl"), 2);
  EXPECT_EQ(saved(k, "rock"), 100 - army.infantryupcosts.at(0)) << "infantry upgrades take stone";
  EXPECT_EQ(saved(k, "wood"), 100);
  EXPECT_EQ(textOf(k, kPanel + "/Infantry/Level"), "2");
  EXPECT_EQ(textOf(k, kPanel + "/Infantry/Upgrade/Price"), std::to_string(army.infantryupcosts.at(1)));
  EXPECT_EQ(inf.hp, hp1) << "a soldier in play keeps its figures until it is next activated";

  k.tap(kPanel + "/Guard/Upgrade");
  EXPECT_EQ(saved(k, "guardlvl"), 2);
  EXPECT_EQ(saved(k, "wood"), 100 - army.guardupcosts.at(0)) << "guard upgrades take wood";
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Damage"), ArmyUpg::damageText(2, army.guarddmg));
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Health"), std::to_string(army.guardhp + 2));

  // Not enough stone: nothing changes.
  k.store().setInt("rock", army.infantryupcosts.at(1) - 1);
  k.tap(kPanel + "/Infantry/Upgrade");
  EXPECT_EQ(saved(k, "infantrylvl"), 2);
  EXPECT_EQ(saved(k, "rock"), army.infantryupcosts.at(1) - 1);

  // Fallen and hired again: the new level shows, and only once however often it comes back.
  for (int round = 0; round < 3; ++round) {
    inf.hp = 0.f;
    inf.damage();
    k.idle(200);
    k.tap(kPanel + "/Infantry/Hire");
    ASSERT_TRUE(inf.object().activeSelf());
    EXPECT_FLOAT_EQ(inf.hp, hp1 + 1.f) << "round " << round;
    EXPECT_FLOAT_EQ(inf.fhp, hp1 + 1.f);
    EXPECT_FLOAT_EQ(inf.dmg, dmg1 + 0.2f);
  }
}

// The upgrade price at the top level, and a kind hired to the end of its list keeps the texts
// of the refresh before that.
TEST(ArmyPanel, TopLevelAndFullListKeepTheirTexts) {
  KingdomRun k("army-top");
  auto setup = [&] {
    k.store().setInt("guardlvl", 5);
    k.store().setInt("coin", 1000);
  };
  setup();
  k.start();
  openPanel(k);
  auto& army = k.component<ArmyUpg>(kHud);
  ASSERT_EQ(army.guardupcosts.size(), 4u);
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Upgrade/Price"), ArmyUpg::topLevelText);
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Level"), "5");
  k.store().setInt("wood", 1000);
  k.tap(kPanel + "/Guard/Upgrade");
  EXPECT_EQ(saved(k, "guardlvl"), 5) << "no level past the list";
  EXPECT_EQ(saved(k, "wood"), 1000);
  for (int i = 0; i < 4; ++i) k.tap(kPanel + "/Guard/Hire");
  EXPECT_EQ(saved(k, "guardnum"), 3) << "three places, three guards";
  EXPECT_EQ(saved(k, "coin"), 1000 - 20 - 40 - 60);
  EXPECT_EQ(textOf(k, kPanel + "/Guard/Hire/Price"), "60") << "the last price shown stays";
}

// The hero walks into a wounded soldier: below 75 % it eats a fish and is whole again; at
// exactly 75 % it does not.
TEST(ArmyPanel, AWoundedSoldierTouchedByTheHeroEatsAFish) {
  for (bool below : {true, false}) {
    KingdomRun k(std::string("army-fish-") + (below ? "below" : "exact"));
    k.store().setInt("infantrynum", 1);
    k.store().setInt("fish", 3);
    k.start();
    Guard& inf = soldier(k, "Infantry 1");
    k.idle(30);
    ASSERT_TRUE(inf.object().activeInHierarchy());
    inf.hp = inf.fhp * (below ? 0.74f : 0.75f);
    inf.refreshBar();
    const ch::Vec3 p = inf.object().position();
    ASSERT_TRUE(k.walkTo(p.x, p.z - 1.2f, 0.1f, 900));
    EXPECT_EQ(saved(k, "fish"), 3) << "not yet touched";
    k.walkTo(p.x, p.z, 0.82f, 60);
    k.runUntil([&] { return saved(k, "fish") < 3; }, 30);
    if (below) {
      EXPECT_EQ(saved(k, "fish"), 2);
      EXPECT_FLOAT_EQ(inf.hp, inf.fhp);
      EXPECT_FLOAT_EQ(inf.hpslider->value(), 1.f);
      EXPECT_TRUE(inf.hpslider->object().parent()->activeSelf()) << "the bar shows the meal";
      EXPECT_EQ(textOf(k, kHud + "/Fish"), "2");
      k.idle(61);
      EXPECT_FALSE(inf.hpslider->object().parent()->activeSelf()) << "for a second";
    } else {
      EXPECT_EQ(saved(k, "fish"), 3);
      EXPECT_FLOAT_EQ(inf.hp, inf.fhp * 0.75f);
    }
  }
}

// Five soldiers in play, the number at 2: follow orders the first two in hierarchy order;
// stop releases all; + stops at the number in play, - at 1.
TEST(ArmyFollow, TheNumberChosenFollowsAndStopReleasesAll) {
  KingdomRun k("army-follow");
  k.store().setInt("infantrynum", 3);
  k.store().setInt("archernum", 2);
  k.start();
  auto& ui = k.component<playerUI>(kHud);
  const std::string follow = kHud + "/Army/Follow", stop = kHud + "/Army/Stop";
  ASSERT_TRUE(k.at(follow).activeSelf()) << "shown on start when troops are hired";
  EXPECT_FALSE(k.at(stop).activeSelf());
  EXPECT_EQ(textOf(k, follow + "/Count/Number"), "1");
  k.tap(follow + "/Count/Less");
  EXPECT_EQ(ui.armyindex, 1) << "never below 1";
  k.tap(follow + "/Count/More");
  EXPECT_EQ(ui.armyindex, 2);
  EXPECT_EQ(textOf(k, follow + "/Count/Number"), "2");

  k.tap(follow);
  std::vector<std::string> order = {"Infantry 1", "Infantry 2", "Infantry 3", "Archer 1", "Archer 2"};
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(soldier(k, order[i]).follow, i < 2) << order[i];
  EXPECT_FALSE(k.at(follow).activeSelf());
  EXPECT_TRUE(k.at(stop).activeSelf());

  // The followers come after the hero; the others stay.
  const ch::Vec3 stay = soldier(k, "Archer 2").object().position();
  ASSERT_TRUE(k.walkTo(-6.f, -2.f, 0.3f, 900));
  k.idle(240);
  for (const char* n : {"Infantry 1", "Infantry 2"})
    EXPECT_LT(ch::distance(soldier(k, n).object().position(), k.hero().position()), 4.f) << n;
  EXPECT_LT(ch::distance(soldier(k, "Archer 2").object().position(), stay), 0.5f);

  k.tap(stop);
  for (const std::string& n : order) EXPECT_FALSE(soldier(k, n).follow) << n;
  EXPECT_TRUE(k.at(follow).activeSelf());
  EXPECT_FALSE(k.at(stop).activeSelf());

  for (int i = 0; i < 8; ++i) k.tap(follow + "/Count/More");
  EXPECT_EQ(ui.armyindex, 5) << "never above the soldiers in play";
  EXPECT_EQ(textOf(k, follow + "/Count/Number"), "5");
  for (int i = 0; i < 8; ++i) k.tap(follow + "/Count/Less");
  EXPECT_EQ(ui.armyindex, 1);
}

// After soldiers fall the number can exceed those in play until the follow button recounts;
// with none left the button goes.
TEST(ArmyFollow, TheFollowButtonRecountsTheFallen) {
  KingdomRun k("army-recount");
  k.store().setInt("infantrynum", 2);
  k.start();
  auto& ui = k.component<playerUI>(kHud);
  const std::string follow = kHud + "/Army/Follow";
  k.tap(follow + "/Count/More");
  ASSERT_EQ(ui.armyindex, 2);
  Guard& first = soldier(k, "Infantry 1");
  first.hp = 0.f;
  first.damage();
  k.idle(200);
  EXPECT_EQ(ui.armyindex, 2);
  k.tap(follow);
  EXPECT_EQ(ui.armyindex, 1);
  EXPECT_TRUE(soldier(k, "Infantry 2").follow);
  k.tap(kHud + "/Army/Stop");
  Guard& second = soldier(k, "Infantry 2");
  second.hp = 0.f;
  second.damage();
  k.idle(200);
  k.tap(follow);
  EXPECT_FALSE(k.at(follow).activeSelf()) << "no soldier left to follow";
  EXPECT_EQ(ui.armyindex, 1);
}

}  // namespace
