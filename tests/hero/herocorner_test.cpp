// The hero's story moments, mounting, the guide arrow and the crossbow, played on a small
// corner of the kingdom (tests/fixtures/scenes/hero_corner.json) built from the game's own
// prefabs: the camera rig with the HUD, the joystick, the hero on foot and mounted, two story
// pictures and three guide goals.  Steering goes through scripted pointer input only.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/combattags.h"
#include "enemies/enemy.h"
#include "hero/cameramovement.h"
#include "hero/joystickmovement.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_effect.h"
#include "platform/input/input.h"
#include "platform/input/script_input_source.h"
#include "platform/ui/image.h"
#include "progression/playerui.h"
#include "progression/playerupg.h"
#include "support/scenario.h"

namespace {

class HeroCorner : public ::testing::Test {
 protected:
  ch::test::Scenario run;
  ch::Scene* scene = nullptr;
  cameramovement* rig = nullptr;
  joystickmovement* stick = nullptr;
  ch::SceneObject* footObj = nullptr;
  ch::SceneObject* mountedObj = nullptr;
  Player* foot = nullptr;
  Player* mounted = nullptr;
  playerUI* ui = nullptr;
  // The quiver gauge round the weapon in hand: the share of bolts left.
  ch::Image* quiverGauge() {
    auto* panel = scene->findPath("Main Camera/HUD")->getComponent<playerUpg>();
    return panel->quivergauge->getComponent<ch::Image>();
  }

  void SetUp() override {
    scene = &run.load(std::string(CROWNHOLD_TEST_FIXTURES) + "/scenes/hero_corner.json");
    rig = scene->findPath("Main Camera")->getComponent<cameramovement>();
    stick = scene->findPath("Joystick Canvas/Base")->getComponent<joystickmovement>();
    footObj = scene->findPath("Hero");
    mountedObj = scene->findPath("Hero Mounted");
    foot = footObj->getComponent<Player>();
    mounted = mountedObj->getComponent<Player>();
    ui = scene->findPath("Main Camera/HUD")->getComponent<playerUI>();
    scene->runFrames(2);
  }

  // A finger goes down in the middle of the screen and drags (dx, dy) pixels (y down); it
  // lifts after `holdFrames` frames unless that is 0.  Plays `frames` frames.
  void drag(float dx, float dy, int holdFrames, int frames) {
    const long f = static_cast<long>(scene->frameCount()) + 1;
    std::string s = "[{\"frame\": " + std::to_string(f) + ", \"down\": [640, 420]}, {\"frame\": " + std::to_string(f + 1) +
                    ", \"drag\": [" + std::to_string(640.f + dx) + ", " + std::to_string(420.f + dy) + "]}";
    if (holdFrames > 0) s += ", {\"frame\": " + std::to_string(f + 1 + holdFrames) + ", \"up\": true}";
    s += "]";
    scene->system<ch::Input>().setSource(std::make_shared<ch::ScriptInputSource>(s, "hero corner drag"));
    scene->runFrames(frames);
  }
  ch::Animator* gait(ch::SceneObject* hero) { return hero->getComponentInChildren<ch::Animator>(); }
  bool joystickShown() { return stick->object().getComponent<ch::Image>()->enabled(); }
  int stored(const char* key) { return run.store().getInt(key, -999); }
};

TEST_F(HeroCorner, TheHorseGiftStopsTheJoystickUntilThePictureIsDismissed) {
  drag(0.f, -90.f, 0, 30);  // running away from the camera, finger still down
  ASSERT_TRUE(stick->move);
  ASSERT_TRUE(gait(footObj)->getBool("run"));
  ASSERT_GT(footObj->position().z, 0.5f);

  foot->gethorse();  // an enemy rider fell to the hero
  EXPECT_EQ(stored("horse"), 1);
  EXPECT_EQ(stored("storyboard"), 1);
  EXPECT_TRUE(scene->findPath("Stories/Horse")->activeSelf());
  EXPECT_FALSE(scene->findPath("Stories/Mage")->activeSelf());
  EXPECT_TRUE(ui->horsebtn->activeSelf());
  EXPECT_TRUE(ui->horsebtn->child(1)->activeSelf());

  EXPECT_FALSE(stick->enabled());
  EXPECT_FALSE(stick->move);
  EXPECT_FALSE(joystickShown());
  EXPECT_FALSE(gait(footObj)->getBool("run"));
  EXPECT_FALSE(gait(footObj)->getBool("walk"));

  const ch::Vec3 stopped = footObj->position();
  scene->runFrames(30);  // the finger is still down: nothing steers the hero now
  EXPECT_TRUE(ch::vecEqual(footObj->position(), stopped));
  EXPECT_FALSE(gait(footObj)->getBool("run"));

  stick->setEnabled(true);  // the picture is dismissed
  drag(90.f, 0.f, 30, 34);
  EXPECT_GT(footObj->position().x, stopped.x + 1.f);
}

TEST_F(HeroCorner, TheMageStoryShowsTheNextPictureAndStopsTheJoystick) {
  run.store().setInt("storyboard", 1);  // the horse picture was shown earlier
  drag(0.f, -40.f, 0, 10);
  ASSERT_TRUE(stick->move);

  foot->magestory();
  EXPECT_TRUE(scene->findPath("Stories/Mage")->activeSelf());
  EXPECT_FALSE(scene->findPath("Stories/Horse")->activeSelf());
  EXPECT_EQ(stored("storyboard"), 2);
  EXPECT_EQ(stored("horse"), -999) << "the mage story gives no horse";
  EXPECT_FALSE(ui->horsebtn->activeSelf());
  EXPECT_FALSE(stick->enabled());
  EXPECT_FALSE(stick->move);
  EXPECT_FALSE(joystickShown());
  EXPECT_FALSE(gait(footObj)->getBool("walk"));
}

TEST_F(HeroCorner, MountingHandsTheMountedHeroToTheJoystickAndBack) {
  drag(90.f, 0.f, 30, 34);
  const ch::Vec3 p = footObj->position();
  ASSERT_GT(p.x, 1.f);

  rig->onhorse();
  EXPECT_EQ(rig->target, mountedObj);
  EXPECT_FALSE(footObj->activeSelf());
  EXPECT_TRUE(mountedObj->activeSelf());
  EXPECT_TRUE(ch::vecEqual(mountedObj->position(), p));
  EXPECT_EQ(stick->player, mountedObj);
  EXPECT_EQ(stick->Playersc, mounted);

  // The steered hero is the mounted one, at the mounted speed: 0.05 per pixel, 4.5 per second.
  struct Leg {
    ch::SceneObject* steered;
    ch::SceneObject* left;
    float perSecond;
  };
  auto ride = [&](const Leg& leg) {
    const ch::Vec3 from = leg.steered->position();
    const ch::Vec3 other = leg.left->position();
    drag(0.f, -90.f, 0, 2);
    const ch::Vec3 start = leg.steered->position();
    scene->runFrames(60);
    EXPECT_NEAR(leg.steered->position().z - start.z, leg.perSecond, 0.1f) << leg.steered->name();
    EXPECT_GT(leg.steered->position().z, from.z);
    EXPECT_TRUE(ch::vecEqual(leg.left->position(), other)) << leg.left->name() << " stays where it was left";
    EXPECT_TRUE(gait(leg.steered)->getBool("run"));
    drag(0.f, 0.f, 1, 3);  // lift the finger
  };
  ride({mountedObj, footObj, 4.5f});
  EXPECT_LT(ch::distance(rig->object().position(), mountedObj->position() + rig->offset),
            ch::distance(rig->object().position(), footObj->position() + rig->offset))
      << "the camera follows the mounted hero";

  const ch::Vec3 q = mountedObj->position();
  rig->onfoot();
  EXPECT_EQ(rig->target, footObj);
  EXPECT_TRUE(footObj->activeSelf());
  EXPECT_FALSE(mountedObj->activeSelf());
  EXPECT_TRUE(ch::vecEqual(footObj->position(), q));
  EXPECT_EQ(stick->Playersc, foot);
  ride({footObj, mountedObj, 3.51f});
}

TEST_F(HeroCorner, TheGuideArrowPointsAtTheFirstActiveGoalAboutTheVerticalAxisOnly) {
  ch::SceneObject* arrow = foot->guidearrow;
  ASSERT_NE(arrow, nullptr);
  ASSERT_FALSE(arrow->activeSelf());
  ch::SceneObject* goal = scene->findPath("Goals/Watchtower");  // "Done" before it is inactive

  rig->onshowguide();
  EXPECT_EQ(foot->guideobj, goal);
  EXPECT_TRUE(foot->guideon);
  EXPECT_TRUE(arrow->activeSelf());

  // Wherever the hero stands and however it is turned, one frame points the arrow straight
  // at the goal, level although the goal stands 4 units up.
  struct Place {
    ch::Vec3 at;
    float yaw;
  } places[] = {{{0.f, 0.f, 0.f}, 0.f}, {{5.f, 0.f, -3.f}, 90.f}, {{-8.f, 0.f, 12.f}, 200.f}};
  for (const auto& pl : places) {
    footObj->setPosition(pl.at);
    footObj->setRotation(ch::euler(0.f, pl.yaw, 0.f));
    scene->runFrames(1);
    ch::Vec3 way = goal->position() - arrow->position();
    way.y = 0.f;
    way = ch::normalized(way);
    const ch::Vec3 f = arrow->forward();
    EXPECT_NEAR(f.y, 0.f, 1e-5f) << "at " << pl.at.x << "," << pl.at.z;
    EXPECT_NEAR(f.x, way.x, 1e-4f) << "at " << pl.at.x << "," << pl.at.z;
    EXPECT_NEAR(f.z, way.z, 1e-4f) << "at " << pl.at.x << "," << pl.at.z;
  }

  scene->run(3.1);  // the camera's guide show is over; the arrow stays for its 7 seconds
  EXPECT_FALSE(rig->show);
  EXPECT_TRUE(arrow->activeSelf());
  scene->run(4.0);
  EXPECT_FALSE(foot->guideon);
  EXPECT_FALSE(arrow->activeSelf());
}

TEST_F(HeroCorner, ACrossbowShotLeavesFromTheHerosSideTurnsAFreeEnemyAndUsesABolt) {
  ch::SceneObject* bolt = scene->findPath("Hero/Bolt");
  ASSERT_EQ(&foot->crossbowshoot->object(), bolt);
  ch::Image* quiver = quiverGauge();
  const float before = quiver->fillAmount();
  ch::SceneObject* other = scene->createObject("Guard");

  struct Case {
    const char* what;
    bool enemyBusy;
    ch::Vec3 heroAt;
    float yaw;
  } cases[] = {{"a free enemy turns on the hero", false, {2.f, 0.f, 1.f}, 90.f},
               {"an enemy already fighting keeps its foe", true, {-3.f, 0.f, 4.f}, 225.f}};
  int shots = 0;
  for (const auto& c : cases) {
    ch::SceneObject* foe = scene->createObject(c.what);
    foe->setTag(combattags::Enemy);
    foe->setPosition(c.heroAt + ch::Vec3(0.f, 0.f, 6.f));
    auto* e = foe->addComponent<Enemy>();
    if (c.enemyBusy) e->setenemy(other);
    footObj->setPosition(c.heroAt);
    footObj->setRotation(ch::euler(0.f, c.yaw, 0.f));
    foot->tempEnemy = foe;

    foot->crossbowshot();
    ++shots;
    EXPECT_EQ(e->tempEnemy, c.enemyBusy ? other : footObj) << c.what;
    EXPECT_TRUE(e->closecombat) << c.what;
    EXPECT_EQ(bolt->parent(), nullptr) << "the bolt flies free of the hero";
    EXPECT_TRUE(ch::vecEqual(bolt->position(), c.heroAt + footObj->rotation() * foot->fposcross)) << c.what;
    EXPECT_LT(ch::angle(bolt->rotation(), footObj->rotation() * foot->frotcross), 0.01f) << c.what;
    EXPECT_TRUE(foot->crossbowshoot->isPlaying()) << c.what;
    EXPECT_NEAR(quiver->fillAmount(), before - playerUpg::boltShare * static_cast<float>(shots), 1e-5f) << "one bolt per shot";
  }
  EXPECT_TRUE(ch::vecEqual(foot->fposcross, ch::Vec3(0.3f, 1.3f, 0.5f))) << "recorded from the layout on start";
}

TEST_F(HeroCorner, WithTheCrossbowTheHeroShootsAtAnyDistance) {
  ch::SceneObject* foe = scene->createObject("Far Archer");
  foe->setTag(combattags::Enemy);
  foe->setPosition(ch::Vec3(0.f, 0.f, 9.f));  // far out of sword reach
  auto* e = foe->addComponent<Enemy>();
  ch::Image* quiver = quiverGauge();
  foot->crossbow = true;
  foot->tempEnemy = foe;
  foot->closecombat = true;

  scene->run(2.5);
  ch::Animator* a = gait(footObj);
  EXPECT_FLOAT_EQ(a->getFloat("attack"), 0.5f);
  EXPECT_GT(a->getLayerWeight(Player::attackLayer), 0.99f);
  const float used = (1.f - quiver->fillAmount()) / playerUpg::boltShare;
  EXPECT_GE(used, 2.f - 1e-4f) << "the crossbow clip fires on every pass";
  EXPECT_LE(used, 3.f + 1e-4f);
  EXPECT_EQ(e->tempEnemy, footObj);
  EXPECT_EQ(scene->findPath("Hero/Bolt"), nullptr) << "the bolt is out in the world";
  EXPECT_EQ(foot->crossbowshoot->object().parent(), nullptr);
}

}  // namespace
