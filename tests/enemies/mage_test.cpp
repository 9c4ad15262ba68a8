// The mage's captive scene in the kingdom, its rescue by the hero, the spells it brings and
// the hero's reach, played on the kingdom scene with scripted pointer input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "building/kingdom_run.h"
#include "enemies/enemy.h"
#include "enemies/mage.h"
#include "hero/cameramovement.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_effect.h"
#include "platform/nav/nav_agent.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/render_fixture.h"
#include "platform/ui/image.h"

namespace {

const std::string kCamp = "Kingdom/Mage Camp";
const std::string kSpell1 = "Main Camera/HUD/Spells/Spell 1";

class MageCamp : public ::testing::Test {
 protected:
  KingdomRun k{::testing::UnitTest::GetInstance()->current_test_info()->name()};

  // The camp is found once the kingdom has grown to zone 5.
  void start() {
    k.store().setInt("zone", 5);
    k.start();
  }
  mage& theMage() { return k.component<mage>(kCamp + "/Mage"); }
  std::vector<Enemy*> captors() {
    std::vector<Enemy*> out;
    k.at(kCamp + "/Captors").getComponentsInChildren<Enemy>(out, true);
    return out;
  }
  float captorHealth() {
    float sum = 0.f;
    for (Enemy* e : captors()) sum += e->hp;
    return sum;
  }
  // The hero arrives east of the camp, out of the captors' sight, and walks into the mage.
  void rescue() {
    const ch::Vec3 m = k.at(kCamp + "/Mage").position();
    k.hero().setPosition(m + ch::Vec3(7.f, 0.f, 0.f));
    k.idle(2);
    k.walkTo(m.x + 0.6f, m.z, 0.5f);
    ASSERT_TRUE(k.runUntil([&] { return theMage().folpl; }, 120)) << "the hero reaches the mage";
  }
};

TEST_F(MageCamp, TheMageStandsCastingWhileItsCaptorsAttackIt) {
  start();
  k.scene().run(2.0);
  EXPECT_TRUE(theMage().animator->getBool("cast"));
  EXPECT_EQ(theMage().animator->currentState(0), "cast");
  for (Enemy* e : captors()) {
    EXPECT_TRUE(e->mageon) << e->object().name();
    EXPECT_EQ(e->tempEnemy, &theMage().object()) << e->object().name();
    EXPECT_TRUE(e->animator->getBool("attack")) << e->object().name();
  }
  EXPECT_FALSE(k.at(kSpell1).activeInHierarchy());
  bool magicShown = false;
  k.runUntil([&] { return magicShown = theMage().magicvfx->isPlaying(); }, 120);
  EXPECT_TRUE(magicShown) << "the cast clip's strike event plays the spell effect";
}

TEST_F(MageCamp, TheRescueIsSavedTheMageFollowsAndStopsWithinThreeUnits) {
  start();
  rescue();
  EXPECT_EQ(k.store().getInt("mage", 0), 1);
  EXPECT_FALSE(theMage().animator->getBool("cast"));
  EXPECT_TRUE(k.at(kSpell1).activeInHierarchy()) << "the first spell button comes with the mage";

  // The hero walks off; the mage runs after it and halts close by.
  const ch::Vec3 m = theMage().object().position();
  ASSERT_TRUE(k.walkTo(m.x + 9.f, m.z - 1.5f, 0.5f)) << "the hero walks off past the captors";
  ASSERT_TRUE(k.runUntil([&] { return theMage().agent->isStopped(); }, 60 * 8));
  EXPECT_GT(ch::distance(theMage().object().position(), m), 5.f) << "it ran after the hero";
  const float apart = ch::distance(theMage().object().position(), k.hero().position());
  EXPECT_LT(apart, 3.f);
  EXPECT_GT(apart, 2.f) << "it stops as soon as it comes within 3, not on top of the hero";
  EXPECT_FALSE(theMage().animator->getBool("run"));

  // Three units away or more, it runs again at once.
  k.hero().setPosition(k.hero().position() + ch::Vec3(4.f, 0.f, 0.f));
  k.idle(2);
  EXPECT_TRUE(theMage().animator->getBool("run"));
  EXPECT_FALSE(theMage().agent->isStopped());
}

struct Spell {
  const char* button;
  ch::ParticleEffect* Player::*effect;
  const char* weapon;  // the effect's tag: how the particle-hit rules treat it
};

class Spells : public MageCamp, public ::testing::WithParamInterface<Spell> {};

TEST_P(Spells, CastOnlyWhenFullyChargedStrikeTheCaptorsAndRecharge) {
  const Spell spell = GetParam();
  k.store().setInt("zone", 6);  // the second spell button comes with zone 6
  k.start();
  rescue();
  Player& hero = k.component<Player>("Hero");
  ch::ParticleEffect* effect = hero.*spell.effect;
  EXPECT_TRUE(effect->object().compareTag(spell.weapon));
  const std::string button = std::string("Main Camera/HUD/Spells/") + spell.button;
  ASSERT_TRUE(k.at(button).activeInHierarchy());
  ch::Image& charge = k.component<ch::Image>(button + "/Charge");
  ASSERT_EQ(charge.fillAmount(), 1.f) << "the button comes ready";

  charge.setFillAmount(0.999f);
  const float before = captorHealth();
  k.tap(button);
  EXPECT_FALSE(effect->isPlaying());
  EXPECT_EQ(charge.fillAmount(), 0.999f);
  EXPECT_EQ(captorHealth(), before);

  charge.setFillAmount(1.f);
  k.tap(button);
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_LT(charge.fillAmount(), 0.01f);
  k.scene().run(1.0);
  EXPECT_LT(captorHealth(), before) << "the spell strikes the captors it reaches";

  k.scene().run(8.8);  // about 9.9 s after the cast
  EXPECT_LT(charge.fillAmount(), 1.f);
  k.scene().run(0.2);
  EXPECT_EQ(charge.fillAmount(), 1.f) << "ready again ten seconds later";
}

// A cast is seen: from 0.05 s to 0.8 s after the tap the picture round the hero differs from
// the same moment drawn without particles, and the captors it reaches show their hurt
// (impact sparks, the damage taken in numbers, a flinch).
TEST_P(Spells, ACastIsDrawnWhereItLandsAndTheStruckShowIt) {
  CH_REQUIRE_DISPLAY();
  const Spell spell = GetParam();
  k.store().setInt("zone", 6);
  k.start();
  rescue();
  constexpr int kW = 640, kH = 360;
  k.scene().screenWidth = kW;
  k.scene().screenHeight = kH;
  // The camera's tour of the new land ends; the captors come near, within the spell's reach,
  // and the camera settles on the hero.
  auto& rig = k.component<cameramovement>("Main Camera");
  ASSERT_TRUE(k.runUntil([&] { return !rig.show && !rig.showzone; }, 60 * 30));
  const ch::Vec3 m = theMage().object().position();
  k.hero().setPosition(m + ch::Vec3(1.5f, 0.f, 0.f));
  k.idle(120);
  ch::GlRenderer r;
  r.create(kW, kH, "test", false);
  Player& hero = k.component<Player>("Hero");
  const std::string button = std::string("Main Camera/HUD/Spells/") + spell.button;
  const float before = captorHealth();
  k.tap(button);  // plays 4 frames: 0.05 s after the cast
  ASSERT_TRUE((hero.*spell.effect)->isPlaying());
  bool impacts = false, numbers = false;
  double seconds = 4.0 / 60.0;
  for (double next : {0.05, 0.2, 0.5, 0.8}) {
    if (next > seconds) k.scene().run(next - seconds);
    seconds = std::max(seconds, next);
    r.setParticles(true);
    r.draw(k.scene());
    const auto with = r.readPixels();
    const int particles = r.drawnParticles();
    r.setParticles(false);
    r.draw(k.scene());
    const auto without = r.readPixels();
    r.setParticles(true);
    if (const char* out = std::getenv("CROWNHOLD_KEEP_SHOTS")) {
      r.draw(k.scene());
      r.screenshot(std::string(out) + "/" + spell.button + "_" + std::to_string(next) + ".png");
    }
    EXPECT_GT(particles, 20) << seconds << " s after the cast";
    // Where it lands: a square round the hero on the screen, a little over the spell's reach.
    const ch::Vec3 at = k.scene().mainCamera()->worldToScreenPoint(k.hero().position(), kW, kH);
    int changed = 0, total = 0;
    for (int y = std::max(0, static_cast<int>(at.y) - 90); y < std::min(kH, static_cast<int>(at.y) + 90); ++y)
      for (int x = std::max(0, static_cast<int>(at.x) - 90); x < std::min(kW, static_cast<int>(at.x) + 90); ++x) {
        ++total;
        const ch::test::Rgb a = ch::test::pixelAt(with, kW, x, y), b = ch::test::pixelAt(without, kW, x, y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) ++changed;
      }
    EXPECT_GT(changed, total / 100) << next << " s after the cast: " << changed << " of " << total << " pixels round the hero";
    for (Enemy* e : captors()) impacts = impacts || (e->impact && e->impact->isPlaying());
    for (ch::ParticleEffect* d : hero.dmgs) numbers = numbers || d->isPlaying();
  }
  EXPECT_LT(captorHealth(), before);
  EXPECT_TRUE(impacts) << "the struck captors burst with impact sparks";
  EXPECT_TRUE(numbers) << "the damage they took rises over them";
}

INSTANTIATE_TEST_SUITE_P(Both, Spells,
                         ::testing::Values(Spell{"Spell 1", &Player::cast1, "crossbow"},
                                           Spell{"Spell 2", &Player::cast2, "crossbow"}),
                         [](const ::testing::TestParamInfo<Spell>& i) {
                           return std::string(i.param.button == std::string("Spell 1") ? "lightning" : "fire");
                         });

TEST_F(MageCamp, AfterARestartTheCaptiveSceneIsGoneAndTheSpellStays) {
  start();
  rescue();
  k.restart();
  EXPECT_FALSE(k.at(kCamp + "/Mage").activeInHierarchy());
  EXPECT_FALSE(k.at(kCamp + "/Captors").activeInHierarchy());
  EXPECT_TRUE(k.at(kSpell1).activeInHierarchy());
}

TEST_F(MageCamp, TheCrossbowReachesSixUnitsTheSwordThree) {
  k.store().setInt("plup", 1);
  k.store().setInt("bowupg", 1);
  start();
  Player& hero = k.component<Player>("Hero");
  Enemy& captor = k.component<Enemy>(kCamp + "/Captors/Captor 1");
  // 5.5 units from the first captor, outside its own volume and far from the others.
  const ch::Vec3 at = captor.object().position() + ch::Vec3(5.5f, 0.f, -0.6f);
  hero.object().setPosition(at);
  k.idle(10);
  EXPECT_FALSE(hero.closecombat) << "out of the sword's reach";
  k.tap("Main Camera/HUD/Upgrade/Weapons/Bow Set");
  ASSERT_TRUE(k.runUntil([&] { return hero.closecombat; }, 10));
  EXPECT_EQ(hero.tempEnemy, &captor.object());
}

}  // namespace
