#pragma once
// The hero.  Holds its health and its work targets (a tree, a rock, an enemy or enemy siege
// machine, a peasant), turns to the current target every frame and drives the upper-body
// attack layer, whose animation events land the blows.  Takes hits, heals by eating fish,
// dies and returns to its starting point.  Its contacts with the world acquire and drop the
// targets, open the upgrade stone, keep it safe inside the kingdom's zones and drain it
// outside them, and tell the horse and mage stories.
//
// There are two heroes, on foot and mounted (`horse` set); the camera rig keeps exactly one
// of them active.
#include <vector>

#include "combat/mortal.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "progress/levelloader.h"

namespace ch {
class Animator;
class Random;
class ParticleEffect;
class SceneObject;
class Slider;
}  // namespace ch
class tree;
class Rock;
class machine;
class outpost;
class playerUI;
class resources;

class Player : public mortal {
  CH_COMPONENT(Player)
 public:
  Player() { hp = fhp = 50.f; }
  static constexpr int attackLayer = 1;
  static constexpr float swordReach = 2.f;
  static constexpr float punchReach = 1.75f;
  static constexpr float fishThreshold = 0.85f;
  static constexpr float returnDelay = 2.f;
  static constexpr int stoneCoins = 50;
  static constexpr float offstoneDelay = 2.5f;
  static constexpr float guideTime = 7.f;
  static constexpr float drainTick = 0.2f;

  bool horse = false;
  bool crossbow = false;
  ch::ParticleEffect* crossbowshoot = nullptr;
  ch::ParticleEffect* fishon = nullptr;
  ch::ParticleEffect* enabon = nullptr;
  ch::ParticleEffect* nomorearrow = nullptr;
  LevelLoader levelLoader;
  bool closecombat = false;
  std::vector<ch::ParticleEffect*> dmgs;
  ch::ParticleEffect* inattack = nullptr;
  ch::ParticleEffect* fist = nullptr;
  ch::ParticleEffect* cast1 = nullptr;
  ch::ParticleEffect* cast2 = nullptr;
  bool peasant = false;
  ch::ObjectHandle tempEnemy;
  ch::Handle<tree> tempTree;
  ch::Handle<Rock> tempRock;
  ch::ObjectHandle tempPeasant;
  ch::Animator* animator = nullptr;
  ch::ParticleEffect* slashmini1 = nullptr;
  ch::ParticleEffect* slashmini2 = nullptr;
  ch::ParticleEffect* point = nullptr;
  bool oneslash = false;
  // hp, fhp, dead and hpslider are mortal's (50 health until the store says otherwise).
  ch::SceneObject* guidearrow = nullptr;
  ch::SceneObject* guideobj = nullptr;
  bool guideon = false;
  std::vector<ch::SceneObject*> stories;
  ch::Handle<::machine> machine;
  ch::Handle<::outpost> outpost;
  ch::Vec3 fposcross{0.f};
  ch::Quat frotcross{1.f, 0.f, 0.f, 0.f};
  ch::ObjectHandle stone;
  ch::Handle<::playerUI> playerUI;
  ch::Vec3 fpos{0.f};
  ch::Handle<::resources> resources;

  // ---- hero core ----
  void setfhp();
  // A hit by the rule alone (the named method); the strike code passes its Hit to hit().
  void damage() { hit(Hit{}); }
  // One hit, counted by the hero's damage-source rule and taken; a fish eaten when low.
  void hit(const Hit& offered) override;
  Hit counted(const Hit& offered);
  // The bar, the HUD's copy of it, and its label for the current health; the value read back.
  float refreshBar() override;
  void offenemy();
  void slash1();
  void slash2();
  void hitfist();
  void doneslash();
  void crossbowshot();
  void cast1en();
  void cast2en();
  // Run only as the delayed call scheduled at death.
  void backfromdeath();

  // ---- contacts and stories ----
  void gethorse();
  void magestory();
  void showguide();
  void hideguide();
  void offstone();
  // The zone drain: one tick at once, then one every 0.2 s until stopped.
  ch::Sequence zono();

  void start() override;
  void onActivation() override;
  void onDeactivation() override;
  void frameStep() override;
  void contactBegin(const ch::ContactInfo& c) override;
  void duringContact(const ch::ContactInfo& c) override;
  void triggerInside(const ch::ContactInfo& c) override;
  void triggerEnter(const ch::ContactInfo& c) override;
  void triggerLeave(const ch::ContactInfo& c) override;
  void particleHit(ch::SceneObject& effect) override;

  // Takes up work on the tree or rock `o` (or its parent's) when it has hits left and the hero
  // is free to work: touching it, or standing by it where the work ring marks it.
  void workOn(ch::SceneObject& o);

  // The "attack" value of a new sword swing: mounted 0.1 or 0.3, on foot one of 0.1, 0.3,
  // 0.7 and 0.9, each equally likely.  Tool swings at trees and rocks are the first two.
  static float swordVariant(bool mounted, ch::Random& random);

 private:
  void slash(ch::ParticleEffect* trail);
  void turnTowards(const ch::Vec3& point);
  void layerTowards(float goal);
  void setLayer(float weight);
  void setAttack(float value);
  void mountButtons(bool show);
  // Dead, untagged, falling; back at the start after the return delay.
  void fall();
  // Shows the story card `card` (a storybook::Card) and counts it.
  void tellStory(int card);
  void stopJoystick();
  void releaseEnemyTarget();
  // The zone volumes the hero stands in.  The drain runs once, and only while this is empty:
  // leaving one of two overlapping volumes, or a leave report without its entry, never starts
  // a second drain beside the first.
  bool insideZone();
  void startDrain();
  void stopDrain();
  std::vector<ch::ObjectHandle> zonesIn_;
  bool draining_ = false;
  bool drainedOut_ = false;  // fainted outside the kingdom: the HUD shows the way home
};
