// The hero's rules that a played scene cannot isolate: which damage source counts, when a
// fish is eaten, the swing variants, death and return, the one-time upgrade stone and the
// story counter.  Small scenes built in code with the real components and the real store.
#include <gtest/gtest.h>

#include <set>

#include "combat/combattags.h"
#include "economy/resources.h"
#include "enemies/enemy.h"
#include "enemies/machine.h"
#include "enemies/outpost.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progress/levelloader.h"
#include "progression/playerupg.h"
#include "support/scenario.h"

namespace {

// Runs the hero's combat, healing, death, reward and story rules in a small hand-built scene.
// SetUp hangs the counters and a hidden health bar under the camera, adds the hero and runs one
// frame. The tests then set the hero's public fields, call its methods directly and read the
// outcome from those fields, the store and the HUD objects. Few tests run further frames, so time
// passes only where a rule needs it: the swing, the return from death and the fading stone.
class HeroRules : public ::testing::Test {
 protected:
  ch::test::Scenario run{11};
  ch::Scene& scene = run.scene();
  ch::SceneObject* cam = nullptr;
  ch::SceneObject* heroObj = nullptr;
  Player* hero = nullptr;
  ch::Slider* bar = nullptr;
  resources* counters = nullptr;

  void SetUp() override {
    cam = &run.addMainCamera()->object();
    ch::SceneObject* hud = scene.createObject("HUD", cam);
    counters = hud->addComponent<resources>();
    ch::SceneObject* fish = scene.createObject("Fish", hud);
    counters->fishtxt = fish->addComponent<ch::TextLabel>();
    ch::SceneObject* barObj = scene.createObject("Health Bar", hud);
    bar = scene.createObject("Slider", barObj)->addComponent<ch::Slider>();
    scene.createObject("Label", barObj)->addComponent<ch::TextLabel>();
    // The bar starts hidden, so finding it active after a hit proves that the hit showed it.
    barObj->setActive(false);

    heroObj = scene.createObject("Hero");
    heroObj->setTag(combattags::Player);
    hero = heroObj->addComponent<Player>();
    hero->hpslider = bar;
    // Nothing above assigns hero->resources, so the hero has to find the counters himself by the
    // end of this frame.
    scene.runFrames(1);
  }

  // The default spot is one unit ahead of a hero standing at the origin. The scene keeps the
  // object; dmg is what one hit from this foe costs.
  ch::SceneObject* foe(const char* name, float dmg, const ch::Vec3& at = ch::Vec3(0, 0, 1)) {
    ch::SceneObject* o = scene.createObject(name);
    o->setTag(combattags::Enemy);
    o->setPosition(at);
    o->addComponent<Enemy>()->dmg = dmg;
    return o;
  }
  void setStored(const char* key, int v) { run.store().setInt(key, v); }
  // A key that was never written reads as -999, which tells "not stored" apart from a stored zero.
  int stored(const char* key) { return run.store().getInt(key, -999); }
};

TEST_F(HeroRules, StartsWithTheSavedFullHealth) {
  EXPECT_EQ(hero->fhp, 50.f);
  EXPECT_EQ(hero->hp, 50.f);
  EXPECT_EQ(hero->resources, counters);
}

// Each row removes the source that won the row before. In the first row all three are present and
// only the machine's 7 counts: 100 - 7 = 93, not 100 - 15.
TEST_F(HeroRules, DamageSourcePrecedence) {
  ch::SceneObject* siege = scene.createObject("Siege");
  siege->addComponent<machine>()->dmg = 7.f;
  ch::SceneObject* tower = scene.createObject("Outpost");
  tower->addComponent<outpost>()->dmg = 5.f;
  ch::SceneObject* soldier = foe("Soldier", 3.f);
  ch::SceneObject* wagon = scene.createObject("Wagon");
  wagon->setTag(combattags::machineE);
  wagon->addComponent<machine>()->dmg = 4.f;

  struct Case {
    const char* what;
    bool rememberMachine, rememberOutpost;
    ch::SceneObject* target;
    float loss;
  } cases[] = {
      {"machine first", true, true, soldier, 7.f},
      {"then outpost", false, true, soldier, 5.f},
      {"then the enemy soldier targeted", false, false, soldier, 3.f},
      {"then the enemy machine targeted", false, false, wagon, 4.f},
      {"nothing: no loss", false, false, nullptr, 0.f},
  };
  for (const auto& c : cases) {
    // With 100 health the largest loss leaves 93, above the 85 percent mark, so no fish can refill
    // health and hide the loss.
    hero->hp = hero->fhp = 100.f;
    // Both remembered sources are reset in every row, because either one left over would outrank
    // the row's target.
    hero->machine = c.rememberMachine ? siege->getComponent<machine>() : nullptr;
    hero->outpost = c.rememberOutpost ? tower->getComponent<outpost>() : nullptr;
    hero->tempEnemy = c.target;
    hero->damage();
    EXPECT_FLOAT_EQ(hero->hp, 100.f - c.loss) << c.what;
    EXPECT_FALSE(hero->dead) << c.what;
  }
}

TEST_F(HeroRules, OneBallistaHitDecidesEveryLaterHit) {
  ch::SceneObject* siege = scene.createObject("Siege");
  siege->addComponent<machine>()->dmg = 7.f;
  // The machine component sits on the shot's parent, not on the shot itself, so the hit has to be
  // traced back to Siege.
  ch::SceneObject* shot = scene.createObject("Shot", siege);
  shot->setTag(combattags::ballista);
  ch::SceneObject* bolt = scene.createObject("Bolt");
  bolt->setTag(combattags::crossbow);
  hero->tempEnemy = foe("Archer", 2.f);

  // The hits run 50, 43, 36, 29, seven each time; the archer's 2 never counts once the machine is
  // remembered. 36 and 29 are under 42.5, where a fish would restore full health, so the numbers
  // also need a store without fish.
  hero->particleHit(*shot);
  EXPECT_FLOAT_EQ(hero->hp, 43.f);
  EXPECT_TRUE(scene.findPath("Main Camera/HUD/Health Bar")->activeSelf());
  hero->particleHit(*bolt);  // a bolt from the archer still costs the machine's damage
  EXPECT_FLOAT_EQ(hero->hp, 36.f);
  hero->damage();
  EXPECT_FLOAT_EQ(hero->hp, 29.f);
}

TEST_F(HeroRules, FishIsEatenOnlyBelowEightyFivePercent) {
  struct Case {
    float dmg;
    int fish;
    float hpAfter;
    int fishAfter;
  } cases[] = {
      {7.5f, 2, 42.5f, 2},  // exactly 0.85 of full health: no fish
      {7.6f, 2, 50.f, 1},   // below: one fish, full health again
      {7.6f, 0, 42.4f, 0},  // below, but no fish to eat
      {1.f, 3, 49.f, 3},
  };
  for (const auto& c : cases) {
    setStored("fish", c.fish);
    // Puts health back to 50 so that losses do not add up over the rows. Row two then gives 50 -
    // 7.6 = 42.4, just under 0.85 * 50 = 42.5, and one fish is eaten.
    hero->setfhp();
    hero->tempEnemy = foe("Foe", c.dmg);
    hero->damage();
    EXPECT_FLOAT_EQ(hero->hp, c.hpAfter) << "dmg " << c.dmg << " fish " << c.fish;
    EXPECT_EQ(stored("fish"), c.fishAfter) << "dmg " << c.dmg;
    // The label is checked only when a fish was eaten; in the last row it may still show the 1
    // from row two while the store holds 3.
    if (c.fishAfter != c.fish) {
      EXPECT_EQ(counters->fishtxt->text, std::to_string(c.fishAfter));
    }
  }
}

TEST_F(HeroRules, AHitToZeroKillsAndTheHeroReturnsTwoSecondsLater) {
  hero->fpos = ch::Vec3(2.f, 0.f, 3.f);
  heroObj->setPosition(ch::Vec3(9.f, 0.f, 9.f));
  // The damage equals full health, so this pins down that exactly zero already counts as dead.
  hero->tempEnemy = foe("Brute", 50.f);
  hero->damage();
  EXPECT_TRUE(hero->dead);
  EXPECT_EQ(heroObj->tag(), "Untagged");
  EXPECT_EQ(hero->tempEnemy, nullptr);
  EXPECT_FALSE(scene.findPath("Main Camera/HUD/Health Bar")->activeSelf());

  // 1.9 and then 0.2 more seconds bracket the return: still dead at 1.9, back by 2.1.
  scene.run(1.9);
  EXPECT_TRUE(hero->dead);
  scene.run(0.2);
  EXPECT_FALSE(hero->dead);
  EXPECT_EQ(heroObj->tag(), "Player");
  EXPECT_TRUE(ch::vecEqual(heroObj->position(), ch::Vec3(2.f, 0.f, 3.f)));
  EXPECT_EQ(hero->hp, 50.f);
}

TEST_F(HeroRules, SwordVariantsMountedAndOnFoot) {
  struct Case {
    bool mounted;
    std::set<float> expected;
  } cases[] = {{true, {0.1f, 0.3f}}, {false, {0.1f, 0.3f, 0.7f, 0.9f}}};
  for (const auto& c : cases) {
    ch::Random r(5);
    std::set<float> seen;
    // 400 draws from a fixed seed are plenty to meet each variant, and the result is the same on
    // every run. Comparing whole sets also catches a value that should not occur.
    for (int i = 0; i < 400; ++i) seen.insert(Player::swordVariant(c.mounted, r));
    EXPECT_EQ(seen, c.expected) << (c.mounted ? "mounted" : "on foot");
  }
}

TEST_F(HeroRules, CloseCombatPicksAVariantInReachAndFadesOutOfIt) {
  auto* anim = heroObj->addComponent<ch::Animator>();
  anim->setController("hero");
  scene.runFrames(1);
  hero->animator = anim;
  ch::SceneObject* enemy = foe("Duelist", 1.f, ch::Vec3(0.f, 0.f, 1.5f));
  hero->tempEnemy = enemy;
  hero->closecombat = true;

  std::set<float> seen;
  for (int i = 0; i < 200; ++i) {
    scene.runFrames(1);
    seen.insert(anim->getFloat("attack"));
    // Without this call the swing would stay in progress and the first variant would remain. No 0
    // may turn up in the set, so a variant must be chosen in every one of the 200 frames.
    hero->doneslash();  // the end of a swing: the next frame chooses again
  }
  EXPECT_EQ(seen, (std::set<float>{0.1f, 0.3f, 0.7f, 0.9f}));
  EXPECT_GT(anim->getLayerWeight(Player::attackLayer), 0.99f);

  enemy->setPosition(ch::Vec3(0.f, 0.f, 2.f));  // 2.0 is out of reach
  scene.runFrames(1);
  EXPECT_EQ(anim->getFloat("attack"), 0.f);
  EXPECT_FALSE(hero->oneslash);
  // One frame only begins the fade, so the weight is expected below 1, not at 0.
  EXPECT_LT(anim->getLayerWeight(Player::attackLayer), 1.f);

  enemy->getComponent<Enemy>()->dead = true;
  scene.runFrames(1);
  EXPECT_EQ(hero->tempEnemy, nullptr);
  EXPECT_FALSE(hero->closecombat);
}

TEST_F(HeroRules, UpgradeStoneGivesFiftyCoinsOnce) {
  ch::SceneObject* panel = scene.createObject("Upgrade Panel", scene.findPath("Main Camera/HUD"));
  scene.createObject("Title", panel);
  ch::SceneObject* page = scene.createObject("Page", panel);
  // The page is switched off separately, so the later check shows that opening the panel also
  // turns on its children.
  page->setActive(false);
  panel->setActive(false);
  scene.findPath("Main Camera/HUD")->addComponent<playerUpg>()->upgrade = panel;
  ch::SceneObject* stone = scene.createObject("Stone");
  stone->setTag(combattags::stone);
  scene.createObject("Crystal", stone);
  scene.runFrames(1);

  ch::ContactInfo touch;
  touch.other = stone;
  hero->contactBegin(touch);
  EXPECT_EQ(stored("coin"), 75);
  EXPECT_EQ(stored("plup"), 1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(page->activeSelf());
  EXPECT_FALSE(stone->child(0)->activeSelf());
  // A second touch must leave 75 coins, not 125.
  hero->contactBegin(touch);
  EXPECT_EQ(stored("coin"), 75);
  // The crystal vanishes at the touch, but the stone itself is only required to be gone after 2.6
  // seconds.
  scene.run(2.6);
  EXPECT_FALSE(stone->activeSelf());
}

// Each moment shows its own card and counts it; a list without that card shows nothing and
// counts nothing.
TEST_F(HeroRules, EachStoryMomentShowsItsOwnCardOrNothing) {
  ch::SceneObject* only = scene.createObject("Story 1");
  only->setActive(false);
  // The mage's card is the fifth entry, so a list of one has none to show.
  hero->stories = {only};
  hero->magestory();
  EXPECT_FALSE(only->activeSelf()) << "the first card is the tutorial's welcome, not the mage's";
  EXPECT_EQ(stored("storyboard"), -999) << "nothing told, nothing counted";
  std::vector<ch::SceneObject*> cards;
  for (const char* name : {"Welcome", "Forest", "Crown", "Horse", "Mage"}) {
    cards.push_back(scene.createObject(name));
    cards.back()->setActive(false);
  }
  hero->stories = cards;
  hero->magestory();
  EXPECT_TRUE(cards[4]->activeSelf());
  EXPECT_EQ(stored("storyboard"), 1);
  // The horse's card comes before the mage's in the list but is told second here, so the counter
  // must follow the number of moments told, not the card's position.
  hero->gethorse();
  EXPECT_EQ(stored("horse"), 1);
  EXPECT_TRUE(cards[3]->activeSelf());
  EXPECT_EQ(stored("storyboard"), 2);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(cards[static_cast<size_t>(i)]->activeSelf());
}

}  // namespace
