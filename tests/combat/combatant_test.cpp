// The conventions every fighter shares, shown on enemy soldiers and siege machines in a small
// arena with real contacts, agents and controllers: the target lock, the damage-source rule
// with its remembered machine, the fall with its deactivation 3 s later, revival in place,
// the crossbow shot and the hero's damage numbers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "combat/arena.h"
#include "combat/fighter.h"
#include "enemies/machinepl.h"
#include "enemies/outpost.h"
#include "enemies/tower.h"

namespace {

TEST(Combatant, TheFirstQualifyingReportWinsAndTheLockHolds) {
  Arena a;
  Enemy* e = a.soldier("Raider", {.at = {0.f, 0.f, 3.f}, .guard = true});
  ch::SceneObject* post = a.scene.createObject("Post");
  post->setTag(combattags::Guard);
  // One unit beside the raider, so the post competes with the hero to be its target.
  post->setPosition(ch::Vec3(1.f, 0.f, 3.f));
  post->addComponent<tower>();
  post->addComponent<ch::BoxCollider>()->size = ch::Vec3(1.f);
  a.scene.runFrames(3);
  ASSERT_TRUE(e->closecombat);
  ch::SceneObject* first = e->tempEnemy;
  // Which of the two is reported first is left open. The test only needs the winner to stay the
  // same afterwards.
  ASSERT_TRUE(first == a.heroObj || first == post);
  EXPECT_TRUE(e->hpslider->object().parent()->activeSelf()) << "the bar shows with the lock";
  a.scene.runFrames(30);
  EXPECT_EQ(e->tempEnemy, first) << "later reports are ignored while the lock holds";
}

TEST(Combatant, AFallenFighterTakesNoTargetAndIsUntaggedAtOnce) {
  // Strength 1 against 1 health: a single sword hit brings the raider to exactly 0, which must
  // already count as a fall.
  Arena a;
  a.run.store().setFloat("playerdmg", 1.f);
  Enemy* e = a.soldier("Raider", {.at = {0.f, 0.f, 1.5f}, .hp = 1.f});
  a.scene.runFrames(2);
  e->pldamage();
  EXPECT_TRUE(e->dead);
  EXPECT_TRUE(e->object().compareTag(combattags::Untagged));
  EXPECT_FALSE(e->hpslider->object().parent()->activeSelf());
  EXPECT_TRUE(e->object().activeSelf()) << "it lies 3 s in its death animation";
  // Clears the combat flag by hand, so that a lock still being held cannot be the reason for the
  // refusal that follows.
  e->closecombat = false;
  EXPECT_FALSE(e->lock(a.heroObj));
  // 2.9 s and then 0.2 s more bracket the 3 s delay: still active at 2.9, inactive by 3.1.
  a.runSeconds(2.9f);
  EXPECT_TRUE(e->object().activeSelf());
  a.runSeconds(0.2f);
  EXPECT_FALSE(e->object().activeSelf()) << "thisoff 3 s after the fall";
}

TEST(Combatant, RevivalPutsTheFighterBackInPlaceAtFullHealth) {
  Arena a;
  Enemy* e = a.soldier("Raider", {.at = {0.f, 0.f, 8.f}, .hp = 2.f});
  a.runSeconds(2.f);
  ASSERT_LT(e->object().position().z, 7.5f) << "it walked towards the hero";
  // damage() takes its amount from the opponent held, so the hero has to be set as the target for
  // these two hits to count.
  e->tempEnemy = a.heroObj;
  e->damage();
  e->damage();
  ASSERT_TRUE(e->dead);
  // Waits past the 3 s deactivation, so the revival is tried on an inactive object and has to
  // activate it again.
  a.runSeconds(3.5f);
  ASSERT_FALSE(e->object().activeSelf());
  e->backfromdeath();
  EXPECT_TRUE(e->object().activeSelf());
  EXPECT_FALSE(e->dead);
  EXPECT_EQ(e->hp, e->fhp);
  EXPECT_TRUE(e->object().compareTag(combattags::Enemy));
  // Back at its starting z of 8, not below 7.5 where it had walked before it fell.
  EXPECT_NEAR(e->object().position().z, 8.f, 1e-3f);
  EXPECT_EQ(e->tempEnemy, nullptr);
  EXPECT_FALSE(e->closecombat);
  EXPECT_FLOAT_EQ(e->hpslider->value(), 1.f);
  EXPECT_FALSE(e->hpslider->object().parent()->activeSelf());
  EXPECT_EQ(e->animator->currentState(0), "idlewalk");
}

TEST(Combatant, ARememberedMachineDecidesEveryLaterHitButNotTheSword) {
  Arena a;
  a.run.store().setFloat("playerdmg", 1.f);
  Enemy* e = a.soldier("Raider", {.hp = 20.f, .guard = true});
  ch::SceneObject* catapult = a.scene.createObject("Catapult");
  catapult->addComponent<machinePL>()->dmg = 4.f;
  // The stone carries no damage of its own. The 4 it deals comes from the machinePL on its parent,
  // which the raider then remembers.
  ch::SceneObject* stone = a.scene.createObject("Stone", catapult);
  stone->setTag(combattags::catapult);
  ch::SceneObject* bolt = a.scene.createObject("Bolt");
  bolt->setTag(combattags::crossbow);
  a.scene.runFrames(1);

  // With neither a target nor a remembered machine, the bolt has no source. It also has no parent
  // to take one from.
  e->tempEnemy = nullptr;
  e->closecombat = false;
  e->particleHit(*bolt);
  EXPECT_FLOAT_EQ(e->hp, 20.f) << "a bolt with no source known subtracts nothing";
  e->particleHit(*stone);
  EXPECT_FLOAT_EQ(e->hp, 16.f);
  e->tempEnemy = a.heroObj;
  e->particleHit(*bolt);  // the hero's bolt, but the machine is remembered
  EXPECT_FLOAT_EQ(e->hp, 12.f);
  // Running total: 20 - 4 for the stone, - 4 for the bolt, - 1 for the sword leaves 11.
  e->pldamage();  // the sword always counts the hero's strength
  EXPECT_FLOAT_EQ(e->hp, 11.f);
  e->backfromdeath();
  // The hero is the target again, so a forgotten machine would show as 20 - 1 = 19. The 16 comes
  // from the machine's 4.
  e->tempEnemy = a.heroObj;
  e->damage();
  EXPECT_FLOAT_EQ(e->hp, 16.f) << "revival keeps the remembered machine";
}

TEST(Combatant, TheHerosHitsShowTheDamageNumberOfItsStrength) {
  Arena a;
  std::vector<ch::ParticleEffect*> numbers;
  for (int i = 0; i < 6; ++i)
    numbers.push_back(a.effect(*a.scene.createObject("Numbers " + std::to_string(i)), "Number", "damage_number", ch::Vec3(0.f)));
  // The order matters: index 0 belongs to strength 1.0 and each later index to 0.2 more, up to
  // index 5 at 2.0.
  a.hero->dmgs = numbers;
  // The seven hits below add up to 10.3, so 50 health keeps the raider standing throughout.
  Enemy* e = a.soldier("Raider", {.at = {3.f, 0.f, 4.f}, .hp = 50.f, .guard = true});
  a.scene.runFrames(1);

  float strength = 1.f;
  for (int step = 0; step < 6; ++step) {
    a.run.store().setFloat("playerdmg", strength);  // summed in single precision, as upgrades do
    // A number still playing from the step before would otherwise be counted as shown for this
    // one.
    for (auto* n : numbers) n->clear(), n->stop();
    e->pldamage();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(numbers[static_cast<size_t>(i)]->isPlaying(), i == step) << strength;
    ch::Vec3 at = numbers[static_cast<size_t>(step)]->object().position();
    EXPECT_NEAR(at.y, e->object().position().y + 2.f, 1e-4f);
    EXPECT_NEAR(at.x, 3.f, 1e-4f);
    strength += 0.2f;
  }
  // Halfway between 1.2 and 1.4: a strength off the 0.2 steps is not rounded to a neighbouring
  // number.
  a.run.store().setFloat("playerdmg", 1.3f);
  for (auto* n : numbers) n->clear(), n->stop();
  e->pldamage();
  for (auto* n : numbers) EXPECT_FALSE(n->isPlaying()) << "1.3 shows no number";
}

TEST(Combatant, TheCrossbowShotLeavesFromTheShootersRecordedPose) {
  Arena a;
  Enemy* e = a.soldier("Archer", {.at = {2.f, 0.f, 9.f}, .crossbow = true, .guard = true});
  a.scene.runFrames(1);
  ch::SceneObject& bolt = e->crossbowshoot->object();
  // A quarter turn about y takes forward from +z to +x, which is why the bolt's forward x is
  // expected to be 1 below.
  e->object().setRotation(ch::euler(0.f, 90.f, 0.f));
  bolt.setPosition(ch::Vec3(-20.f, 5.f, 0.f));  // wherever the last shot left it
  e->crossbowshot();
  EXPECT_EQ(bolt.parent(), nullptr) << "detached, so its bolts fly on when the shooter turns";
  EXPECT_TRUE(e->crossbowshoot->isPlaying());
  // Worked out after the turn, so the muzzle offset, held in the shooter's own space, has to turn
  // with it.
  ch::Vec3 expected = e->object().transformPoint(e->fposcross);
  EXPECT_NEAR(ch::distance(bolt.position(), expected), 0.f, 1e-4f);
  EXPECT_NEAR(bolt.forward().x, 1.f, 1e-4f) << "facing the shooter's way";
}

TEST(Combatant, AFallingMachineReleasesTheHeroAndPaysOnlyTheHero) {
  Arena a;
  a.run.store().setFloat("playerdmg", 2.f);
  machine* m = a.siege("Ram", {0.f, 0.f, 5.f}, 2.f);
  ch::SceneObject* post = a.scene.createObject("Post");
  post->setTag(combattags::Guard);
  tower* t = post->addComponent<tower>();
  t->dmg = 5.f;
  machine* m2 = a.siege("Ram 2", {6.f, 0.f, 5.f}, 4.f);
  a.scene.runFrames(1);

  // Both sides of the duel are set by hand: the machine's target decides who is credited, and the
  // hero's own target is what the fall must release.
  a.hero->tempEnemy = &m->object();
  a.hero->closecombat = true;
  m->tempEnemy = a.heroObj;
  m->closecombat = true;
  m->damage();
  EXPECT_TRUE(m->dead);
  EXPECT_FALSE(a.hero->closecombat) << "the hero's target is released";
  for (auto* c : m->coins) EXPECT_TRUE(c->activeSelf());

  // The tower is the one credited here. Its 5 damage exceeds the ram's 4 health, so one hit fells
  // it.
  m2->tempEnemy = post;
  m2->closecombat = true;
  t->tempEnemy = &m2->object();
  m2->damage();
  EXPECT_TRUE(m2->dead);
  EXPECT_EQ(t->tempEnemy, nullptr) << "the tower that felled it is released";
  for (auto* c : m2->coins) EXPECT_FALSE(c->activeSelf()) << "no coins unless the hero felled it";
}

}  // namespace

namespace {

// A hit offered by one striker is counted by the receiver's damage-source rule: a remembered
// machine names the attacker and the amount, else the opponent it holds (the hero by its
// stored strength), else nobody and nothing — whoever actually struck.
struct Counting {
  const char* name;
  const char* receiver;  // "hero", "enemy", "machine", "playerMachine"
  // For the hero this is the enemy siege machine, for an enemy the player's machine. The two
  // machine receivers do not read it.
  bool remembersMachine;
  bool remembersOutpost;  // the hero only
  const char* target;     // "hero", "enemy", "playerMachine", or "" for none
  // A key of the test's object map, as target is; the empty string stands for nobody.
  const char* attacker;
  float amount;
};

class HitCounting : public ::testing::TestWithParam<Counting> {};

TEST_P(HitCounting, TheRuleNamesTheAttackerAndTheAmount) {
  const Counting& c = GetParam();
  // Every possible source deals a different amount (hero 1.4, held enemy 2, siege 3, player's
  // machine 5, outpost 6), so the amount alone shows which one was counted. The striker's 7 is
  // expected in no row.
  Arena a;
  a.run.store().setFloat("playerdmg", 1.4f);
  Enemy* held = a.soldier("Held", {.at = {6.f, 0.f, 0.f}, .dmg = 2.f, .guard = true});
  Enemy* striker = a.soldier("Striker", {.at = {-6.f, 0.f, 0.f}, .dmg = 7.f, .guard = true});
  machine* siege = a.siege("Siege", {0.f, 0.f, 12.f}, 4.f, 3.f);
  machinePL* ours = a.playerSiege("Ours", {0.f, 0.f, -12.f});
  ours->dmg = 5.f;
  outpost* post = a.scene.createObject("Outpost")->addComponent<outpost>();
  post->dmg = 6.f;
  a.scene.runFrames(1);
  // Looked up with operator[], which gives null for an unknown key, so a misspelt name in a row
  // reads as nobody.
  std::map<std::string, ch::SceneObject*> objects = {
      {"hero", a.heroObj},          {"enemy", &held->object()},    {"playerMachine", &ours->object()},
      {"outpost", &post->object()}, {"machine", &siege->object()}, {"", nullptr}};
  const Hit offered{striker->dmg, &striker->object(), Hit::sword};
  Hit got;
  const std::string receiver = c.receiver;
  if (receiver == "hero") {
    a.hero->tempEnemy = objects[c.target];
    // Both memories can be set in one row. The siege machine's 3 then has to win over the
    // outpost's 6.
    if (c.remembersMachine) a.hero->machine = siege;
    if (c.remembersOutpost) a.hero->outpost = post;
    got = a.hero->counted(offered);
  } else if (receiver == "enemy") {
    Enemy* e = a.soldier("Receiver", {.at = {0.f, 0.f, 20.f}, .guard = true});
    a.scene.runFrames(1);
    // Set after the frame has run, so that no lock taken during it can replace the row's target.
    e->tempEnemy = objects[c.target];
    if (c.remembersMachine) e->machine = ours;
    got = e->counted(offered);
  } else if (receiver == "machine") {
    siege->tempEnemy = objects[c.target];
    got = siege->counted(offered);
  } else {
    ours->tempEnemy = objects[c.target];
    got = ours->counted(offered);
  }
  EXPECT_EQ(got.attacker.get(), objects[c.attacker]);
  EXPECT_FLOAT_EQ(got.amount, c.amount);
  EXPECT_STREQ(got.tag, Hit::sword) << "the weapon travels with the hit";
}

// The hero counts a machine it merely holds as its opponent, while an enemy holding one without
// remembering it counts nobody and 0. Each row's name becomes part of its test's name, so it must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Receivers, HitCounting,
    ::testing::Values(Counting{"hero_from_its_opponent", "hero", false, false, "enemy", "enemy", 2.f},
                      Counting{"hero_from_its_remembered_outpost", "hero", false, true, "enemy", "outpost", 6.f},
                      Counting{"hero_machine_before_outpost", "hero", true, true, "enemy", "machine", 3.f},
                      Counting{"hero_from_its_remembered_machine", "hero", true, false, "enemy", "machine", 3.f},
                      Counting{"hero_from_an_opponent_machine", "hero", false, false, "machine", "machine", 3.f},
                      Counting{"hero_holding_nobody", "hero", false, false, "", "", 0.f},
                      Counting{"enemy_from_the_hero", "enemy", false, false, "hero", "hero", 1.4f},
                      Counting{"enemy_from_its_remembered_machine", "enemy", true, false, "hero", "playerMachine", 5.f},
                      Counting{"enemy_from_a_machine_it_holds", "enemy", false, false, "playerMachine", "", 0.f},
                      Counting{"siege_machine_from_the_hero", "machine", false, false, "hero", "hero", 1.4f},
                      Counting{"siege_machine_holding_nobody", "machine", false, false, "", "", 0.f},
                      Counting{"player_machine_from_its_enemy", "playerMachine", false, false, "enemy", "enemy", 2.f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
