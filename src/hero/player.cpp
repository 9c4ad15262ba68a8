// Index
//   1. helpers
//   2. lifecycle
//   3. blows
//   4. hits, death and return
//   5. contacts
//   6. zone drain
//   7. stories and the guide
#include "hero/player.h"

#include <algorithm>

#include "combat/combattags.h"
#include "combat/fighter.h"
#include "economy/resources.h"
#include "economy/rock.h"
#include "economy/tree.h"
#include "enemies/enemy.h"
#include "enemies/machine.h"
#include "enemies/mage.h"
#include "enemies/outpost.h"
#include "game_rules.h"
#include "hero/cameramovement.h"
#include "hero/joystickmovement.h"
#include "hero/storybook.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_effect.h"
#include "platform/ui/slider.h"
#include "progress/saturating.h"
#include "progression/playerui.h"
#include "progression/playerupg.h"
#include "workers/taxpeasant.h"

using namespace ch;
namespace tags = combattags;

// invoke() and startSequence() below use these names as strings ("backfromdeath", "offstone",
// "hideguide", "zono"), so a rename has to change both places.
CH_REGISTER_COMPONENT(Player) {
  t.field("horse", &Player::horse);
  t.field("crossbow", &Player::crossbow);
  t.field("crossbowshoot", &Player::crossbowshoot);
  t.field("fishon", &Player::fishon);
  t.field("enabon", &Player::enabon);
  t.field("nomorearrow", &Player::nomorearrow);
  t.field("dmgs", &Player::dmgs, rules::items());
  t.field("inattack", &Player::inattack);
  t.field("fist", &Player::fist);
  t.field("cast1", &Player::cast1);
  t.field("cast2", &Player::cast2);
  t.field("slashmini1", &Player::slashmini1);
  t.field("slashmini2", &Player::slashmini2);
  t.field("point", &Player::point);
  t.field("hpslider", &Player::hpslider);
  t.field("hp", &Player::hp, rules::health());
  t.field("guidearrow", &Player::guidearrow);
  t.field("guideobj", &Player::guideobj);
  t.field("stories", &Player::stories, rules::items());
  t.method("setfhp", &Player::setfhp);
  t.method("damage", &Player::damage);
  t.method("offenemy", &Player::offenemy);
  t.method("slash1", &Player::slash1);
  t.method("slash2", &Player::slash2);
  t.method("hitfist", &Player::hitfist);
  t.method("doneslash", &Player::doneslash);
  t.method("crossbowshot", &Player::crossbowshot);
  t.method("cast1en", &Player::cast1en);
  t.method("cast2en", &Player::cast2en);
  t.method("backfromdeath", &Player::backfromdeath);
  t.method("gethorse", &Player::gethorse);
  t.method("magestory", &Player::magestory);
  t.method("showguide", &Player::showguide);
  t.method("hideguide", &Player::hideguide);
  t.method("offstone", &Player::offstone);
  t.sequence("zono", &Player::zono);
}

namespace {
void playEffect(ParticleEffect* e) {
  if (e) e->play();
}
template <class T>
T* onMainCamera(Scene& scene) {
  Camera* cam = scene.mainCamera();
  return cam ? cam->object().getComponentInChildren<T>(true) : nullptr;
}
}  // namespace

// The upper bound is not drawn: 2 yields index 0 or 1, and 4 stays inside the array.
float Player::swordVariant(bool mounted, Random& random) {
  static constexpr float variants[] = {0.1f, 0.3f, 0.7f, 0.9f};
  return variants[random.range(0, mounted ? 2 : 4)];
}

// ================================================================ 1. helpers

void Player::turnTowards(const Vec3& p) { fighter::turnTowards(object(), p, scene().deltaTime()); }

void Player::setLayer(float weight) {
  if (animator) animator->setLayerWeight(attackLayer, weight);
}

// Moves the attack layer part of the way by this frame's time, so it has to be called every frame
// to finish a blend; setLayer() jumps at once.
void Player::layerTowards(float goal) {
  if (!animator) return;
  animator->setLayerWeight(attackLayer,
                           fighter::layerWeightTowards(animator->getLayerWeight(attackLayer), goal, scene().deltaTime()));
}

void Player::setAttack(float value) {
  if (animator) animator->setFloat("attack", value);
}

float Player::refreshBar() {
  float v = mortal::refreshBar();
  fighter::setBarLabel(hpslider, hp);
  if (playerUI) {
    playerUI->hpnow = v;
    playerUI->dmghp();
  }
  return v;
}

// Picks the button that leads to the other body: the mounted hero has the foot button, the hero on
// foot the horse button.
void Player::mountButtons(bool show) {
  if (!playerUI) return;
  SceneObject* b = horse ? playerUI->footbtn : playerUI->horsebtn;
  if (b) b->setActive(show);
}

// ================================================================ 2. lifecycle

void Player::start() {
  // backfromdeath() brings the hero back to this spot.
  fpos = object().position();
  animator = object().getComponentInChildren<Animator>(true);
  setfhp();
  fighter::recordBolt(crossbowshoot, fposcross, frotcross);
  playerUI = onMainCamera<::playerUI>(scene());
  resources = onMainCamera<::resources>(scene());
}

void Player::onActivation() { playEffect(enabon); }

void Player::onDeactivation() {
  // The object's sequences end with it, and its pairs drop without leaving reports.
  draining_ = false;
  zonesIn_.clear();
}

// Refills health to the stored maximum, at the start and at each return from death. It does not
// redraw the bar.
void Player::setfhp() {
  levelLoader.LoadplHP();
  fhp = static_cast<float>(levelLoader.playerhp);
  hp = fhp;
}

// Picks one activity per frame, in order: tree, rock, fight, peasant. `closecombat` shuts out the
// first two, so a fight interrupts work. Only the tree and rock branches reach the swing at the
// bottom; the others return before it.
void Player::frameStep() {
  // The handle was set but its object is gone, which differs from never having had a target; the
  // fight state is cleared before anything below relies on it.
  if (tempEnemy.assigned() && !tempEnemy) offenemy();  // taken out of the scene
  if (guideon && guidearrow && guideobj) guidearrow->setRotation(fighter::yawLook(guidearrow->position(), guideobj->position()));

  if (tempTree && !dead && !closecombat) {
    turnTowards(tempTree->object().position());
  } else if (tempRock && !dead && !closecombat) {
    turnTowards(tempRock->object().position());
  } else if (closecombat) {
    if (dead) return;
    if (tempEnemy) turnTowards(tempEnemy->position());
    // The crossbow has no reach test: it holds its one pose for as long as the fight lasts, while
    // the sword needs the enemy within 2 units.
    if (crossbow) {
      layerTowards(1.f);
      setAttack(0.5f);
    } else if (tempEnemy && distance(object().position(), tempEnemy->position()) < swordReach) {
      layerTowards(1.f);
      // `oneslash` keeps the chosen swing until doneslash() clears it; without it a new variant
      // would be drawn every frame in the middle of a swing.
      if (!oneslash) {
        setAttack(swordVariant(horse, scene().random()));
        oneslash = true;
      }
    } else {
      layerTowards(0.f);
      setAttack(0.f);
      // Stepping out of reach drops the swing, so coming back within reach draws a new one.
      oneslash = false;
    }
    if (tempEnemy) {
      auto* e = tempEnemy->getComponent<Enemy>();
      auto* m = e ? nullptr : tempEnemy->getComponent<::machine>();
      // Switched off mid-fight (a zone up stands every camp down) leaves no leaving report:
      // without this the hero would stay locked in a fight with no one, unable to work.
      if ((e && e->dead) || (m && m->dead) || !tempEnemy->activeInHierarchy()) offenemy();
    } else {
      offenemy();
    }
    return;
  } else if (peasant && !dead) {
    if (!tempPeasant) {
      peasant = false;
      return;
    }
    turnTowards(tempPeasant->position());
    // The peasant is kept until the layer has faded to 0. Dropping him sooner would leave this
    // branch, and nothing would finish the fade.
    auto forgetWhenFaded = [this] {
      if (animator && animator->getLayerWeight(attackLayer) <= 0.f) {
        tempPeasant = nullptr;
        peasant = false;
      }
    };
    if (distance(object().position(), tempPeasant->position()) < punchReach) {
      layerTowards(1.f);
      if (animator) animator->setBool("hit", true);
    } else {
      layerTowards(0.f);
      if (animator) animator->setBool("hit", false);
      forgetWhenFaded();
      // forgetWhenFaded() may just have cleared `tempPeasant`, which is dereferenced below.
      if (!peasant) return;
    }
    if (!tempPeasant->activeInHierarchy()) {
      layerTowards(0.f);
      if (animator) animator->setBool("hit", false);
      forgetWhenFaded();
    }
    return;
  } else {
    return;
  }

  // Chopping or breaking.
  layerTowards(1.f);
  if (!oneslash) {
    // Passing true limits tool swings to 0.1 and 0.3, whether or not the hero is mounted.
    setAttack(swordVariant(true, scene().random()));
    oneslash = true;
  }
}

// ================================================================ 3. blows

void Player::slash(ParticleEffect* trail) {
  playEffect(trail);
  if (tempEnemy) {
    ch::playSound(*this, "sword");
    playEffect(inattack);
    levelLoader.LoadplDMG();
    const Hit blow{levelLoader.playerdmg, &object(), Hit::sword};
    if (auto* e = tempEnemy->getComponent<Enemy>()) e->swordhit(blow);
    else if (auto* m = tempEnemy->getComponent<::machine>()) m->hit(blow);
  }
  if (tempTree) tempTree->cut();
  if (tempRock) tempRock->cut();
}

void Player::slash1() { slash(slashmini1); }
void Player::slash2() { slash(slashmini2); }

// The fist effect plays even when no peasant is held; the sound and the damage need one.
void Player::hitfist() {
  if (tempPeasant)
    if (auto* p = tempPeasant->getComponent<TaxPeasant>()) {
      p->player = &object();
      p->damage();
      ch::playSound(*this, "hit");
    }
  playEffect(fist);
}

// Ends a swing. A tree or rock with no hits left is let go here and the layer cut to 0, while one
// with hits left stays the target. Clearing `oneslash` makes frameStep() draw the next swing.
void Player::doneslash() {
  if (tempTree && tempTree->cutnum == 0) {
    tempTree = nullptr;
    setLayer(0.f);
    setAttack(0.f);
  }
  if (tempRock && tempRock->cutnum == 0) {
    tempRock = nullptr;
    setLayer(0.f);
    setAttack(0.f);
  }
  oneslash = false;
}

void Player::crossbowshot() {
  if (tempEnemy)
    if (auto* e = tempEnemy->getComponent<Enemy>(); e && !e->closecombat) e->setenemy(&object());
  fighter::fireBolt(crossbowshoot, object(), fposcross, frotcross);
  // Runs for every shot, with or without a target.
  if (auto* upg = onMainCamera<playerUpg>(scene())) upg->decbow();
}

void Player::cast1en() {
  ch::playSound(*this, "spell");
  playEffect(cast1);
}
void Player::cast2en() {
  ch::playSound(*this, "spell");
  playEffect(cast2);
}

// ================================================================ 4. hits, death and return

Hit Player::counted(const Hit& offered) {
  if (machine) return combatant::from(offered, machine->dmg, machine->object());
  if (outpost) return combatant::from(offered, outpost->dmg, outpost->object());
  if (tempEnemy) {
    if (auto* e = tempEnemy->getComponent<Enemy>()) return combatant::from(offered, e->dmg, e->object());
    if (auto* m = tempEnemy->getComponent<::machine>()) return combatant::from(offered, m->dmg, m->object());
  }
  return Hit{0.f, nullptr, offered.tag};
}

void Player::hit(const Hit& offered) {
  float v = loseHealth(counted(offered).amount);
  ch::playSound(*this, "hit");

  // The fish comes before the death check, so a hero with one in store survives a blow that would
  // have felled him: health goes back to full and `v` is read again. One hit eats at most one
  // fish.
  if (v < fishThreshold) {
    levelLoader.Loadfish();
    if (levelLoader.fish >= 1) {
      levelLoader.fish = saturatingSubtract(levelLoader.fish, 1);
      levelLoader.Savefish();
      hp = fhp;
      v = refreshBar();
      playEffect(fishon);
      if (resources) resources->updatefish();
    }
  }

  if (v <= 0.f) {
    hideBar();
    offenemy();
    fall();
    levelLoader.LoadHorse();
    // The swap button goes away while the hero lies dead; backfromdeath() shows it again.
    if (levelLoader.horse == 1) mountButtons(false);
  }
}

void Player::fall() {
  // The test has to precede fallen(), while `dead` still tells whether this is a new death. zono()
  // sets `drainedOut_` itself, because it has marked the hero dead before it calls here.
  if (!dead && !insideZone()) drainedOut_ = true;  // the return is shown as such, whatever felled it
  fallen();
  if (animator) animator->play("die");
  invoke("backfromdeath", returnDelay);
}

// A call that arrives when the hero is already up does nothing. Moving him does not end a running
// drain by itself: that happens when triggerEnter() reports a zone.
void Player::backfromdeath() {
  if (!dead) return;
  object().setPosition(fpos);
  setfhp();
  if (animator) animator->play("idle");
  levelLoader.LoadHorse();
  if (levelLoader.horse == 1) mountButtons(true);
  revived(tags::Player);
  if (drainedOut_ && playerUI) playerUI->carriedhome();
  // Cleared after use, so that a later death inside the kingdom is not shown as a way home.
  drainedOut_ = false;
}

// Drops the target and cuts the attack layer at once. frameStep() then leaves its fight branch,
// and trees, rocks and peasants can be taken up again.
void Player::offenemy() {
  tempEnemy = nullptr;
  closecombat = false;
  setLayer(0.f);
  setAttack(0.f);
  hideBar();
}

// ================================================================ 5. contacts

void Player::contactBegin(const ContactInfo& c) {
  if (!c.other) return;
  if (c.otherHasTag(tags::Enemy) && !dead) tempEnemy = c.other;
  if (c.otherHasTag(tags::machineE) && !dead) tempEnemy = c.other;
  if (c.otherHasTag(tags::Peasant) && !closecombat && !dead) {
    tempPeasant = c.other;
    peasant = true;
  }
  if (c.otherHasTag(tags::stone) && !closecombat && !dead) {
    levelLoader.Loadplup();
    // `plup` is 0 until the stone has been opened. It is stored as 1 below, so the stone pays out
    // its coins only once.
    if (levelLoader.plup != 0) return;
    // The stone stays for 2.5 s while the cast animation and its effect play, then offstone()
    // switches it off.
    invoke("offstone", offstoneDelay);
    stone = c.other;
    if (SceneObject* first = stone->child(0)) first->setActive(false);
    if (SceneObject* sprite = stone->find("sprite")) sprite->setActive(false);
    setLayer(0.f);
    if (animator) animator->play("cast");
    playEffect(stone->getComponentInChildren<ParticleEffect>(true));
    levelLoader.plup = 1;
    levelLoader.Saveplup();
    if (auto* upg = onMainCamera<playerUpg>(scene()); upg && upg->upgrade) {
      upg->upgrade->setActive(true);
      if (SceneObject* second = upg->upgrade->child(1)) second->setActive(true);
    }
    // The count is loaded afresh before the 50 coins are added, so coins stored by others since
    // are not overwritten: 120 becomes 170.
    levelLoader.LoadCoin();
    levelLoader.coin = saturatingAdd(levelLoader.coin, stoneCoins);
    levelLoader.SaveCoin();
    if (resources) resources->updatecoin();
  }
}

// Asked throughout the contact and not just at its start, so a hero still touching a tree when a
// fight ends goes back to work without stepping away first.
void Player::duringContact(const ContactInfo& c) {
  if (c.other && (c.otherHasTag(tags::Rock) || c.otherHasTag(tags::Tree))) workOn(*c.other);
}

// Taking up the same rock or tree again is skipped, because these reports repeat while contact
// lasts and would otherwise clear `oneslash` in mid-swing. A tree and a rock can both be held;
// frameStep() then faces the tree.
void Player::workOn(SceneObject& o) {
  if (closecombat || dead) return;
  if (o.compareTag(tags::Rock)) {
    auto* r = o.getComponentInParent<Rock>();
    if (r && r != tempRock && r->cutnum > 0) {
      tempRock = r;
      r->player = &object();
      oneslash = false;
    }
  }
  if (o.compareTag(tags::Tree)) {
    auto* t = o.getComponentInParent<tree>();
    if (t && t != tempTree && t->cutnum > 0) {
      tempTree = t;
      t->player = &object();
      oneslash = false;
    }
  }
}

// The `closecombat` test makes this run once per fight: the first enemy or machine reported is
// locked in, and another one inside the trigger cannot take over until the lock is cleared.
void Player::triggerInside(const ContactInfo& c) {
  if (!c.other || closecombat || dead) return;
  if (c.otherHasTag(tags::Enemy) || c.otherHasTag(tags::machineE)) {
    tempEnemy = c.other;
    closecombat = true;
    showBar();
    oneslash = false;
    // Ends a punch in progress, since the fight branch of frameStep() never touches this flag.
    if (animator) animator->setBool("hit", false);
  }
}

void Player::triggerEnter(const ContactInfo& c) {
  if (!c.other) return;
  if (c.otherHasTag(tags::mage)) {
    levelLoader.mage = 1;
    levelLoader.Savemage();
    if (auto* m = c.other->getComponent<::mage>()) {
      m->followpl();
      if (auto* a = m->object().getComponentInChildren<Animator>(true)) a->setBool("cast", false);
    }
    if (playerUI && playerUI->cast1) playerUI->cast1->setActive(true);
  }
  if (c.otherHasTag(tags::zone)) {
    // A repeated entry report adds no second copy of the same volume.
    if (std::find(zonesIn_.begin(), zonesIn_.end(), c.other) == zonesIn_.end()) zonesIn_.push_back(c.other);
    stopDrain();
    levelLoader.LoadHorse();
    hideBar();
    if (levelLoader.horse == 1) mountButtons(true);
  }
}

// Clears the target and the fight lock when an enemy walks off. It moves the layer one step
// towards 0, where offenemy() sets it to 0 outright.
void Player::releaseEnemyTarget() {
  tempEnemy = nullptr;
  closecombat = false;
  hideBar();
  layerTowards(0.f);
  setAttack(0.f);
}

void Player::triggerLeave(const ContactInfo& c) {
  if (!c.other) return;
  // Another enemy leaving the trigger does not end the fight with the current one.
  if (c.otherHasTag(tags::Enemy) && !dead && c.other == tempEnemy) releaseEnemyTarget();
  if (c.otherHasTag(tags::machineE) && !dead) releaseEnemyTarget();
  // Only leaving the tree's trigger volume ends the work; losing touch with its solid collider
  // does not. Rocks follow the same rule.
  if (c.otherHasTag(tags::Tree) && c.otherIsTrigger && tempTree) {
    tempTree = nullptr;
    setLayer(0.f);
    setAttack(0.f);
    oneslash = false;
  }
  if (c.otherHasTag(tags::Rock) && c.otherIsTrigger && tempRock) {
    tempRock = nullptr;
    setLayer(0.f);
    setAttack(0.f);
    oneslash = false;
  }
  if (c.otherHasTag(tags::zone)) {
    std::erase(zonesIn_, c.other);
    // With volumes A and B overlapping, leaving A still leaves B in the list and no drain starts;
    // leaving B as well empties it and starts one.
    if (!insideZone()) startDrain();
    levelLoader.LoadHorse();
    if (levelLoader.horse == 1 && playerUI) {
      if (playerUI->footbtn) playerUI->footbtn->setActive(false);
      if (playerUI->horsebtn) playerUI->horsebtn->setActive(false);
    }
  }
}

// The machine or outpost is stored before hit() is called, because the Hit passed on carries an
// amount of 0 and counted() takes the damage from the stored source.
void Player::particleHit(SceneObject& effect) {
  if (effect.compareTag(tags::ballista)) {
    machine = effect.getComponentInParent<::machine>();
    showBar();
    hit(Hit{0.f, nullptr, tags::ballista});
  }
  if (effect.compareTag(tags::outpost)) {
    outpost = effect.getComponentInParent<::outpost>();
    showBar();
    hit(Hit{0.f, nullptr, tags::outpost});
  }
  if (effect.compareTag(tags::crossbow)) {
    showBar();
    hit(Hit{0.f, nullptr, tags::crossbow});
  }
}

// ================================================================ 6. zone drain

bool Player::insideZone() {
  // A volume switched off or moved away drops its pair without a leaving report.
  std::erase_if(zonesIn_, [](SceneObject* z) { return !z || !z->activeInHierarchy(); });
  return !zonesIn_.empty();
}

void Player::startDrain() {
  if (playerUI) playerUI->draining(true);
  // The HUD is told on every call, but a drain already running is not started again.
  if (draining_) return;
  draining_ = true;
  startSequence("zono");
}

// Called on every zone entry, so it also has to cope with no drain running.
void Player::stopDrain() {
  stopSequence("zono");
  draining_ = false;
  if (playerUI) playerUI->draining(false);
}

// Takes 1 health every 0.2 s, or 5 per second: 50 health is gone at the 50th tick, 9.8 s after the
// first. The loop does not end at death; it runs until stopDrain() or until the object is switched
// off.
Sequence Player::zono() {
  for (;;) {
    hp -= 1.f;
    showBar();
    float v = fighter::setBar(hpslider, hp, fhp);
    if (playerUI) {
      playerUI->hpnow = v;
      playerUI->dmghp();
    }
    if (v <= 0.f) {
      hideBar();
      // Tested before `dead` is set, so only the tick that fells the hero raises the flag, not the
      // later ones while he lies dead.
      if (!dead) drainedOut_ = true;
      dead = true;
      object().setTag(tags::Untagged);
      // The opponent is told to let go first, because the hero's own offenemy() below clears
      // `tempEnemy` and with it the way to reach it.
      if (tempEnemy) {
        if (auto* e = tempEnemy->getComponent<Enemy>()) e->offenemy();
        else if (auto* m = tempEnemy->getComponent<::machine>()) m->offenemy();
      } else if (machine) {
        machine->offenemy();
      }
      offenemy();
      fall();
      levelLoader.LoadHorse();
      if (levelLoader.horse == 1 && playerUI) {
        if (playerUI->footbtn) playerUI->footbtn->setActive(false);
        if (playerUI->horsebtn) playerUI->horsebtn->setActive(false);
      }
    }
    co_await waitSeconds(drainTick);
  }
}

// ================================================================ 7. stories and the guide

void Player::tellStory(int card) { storybook::tell(levelLoader, stories, static_cast<storybook::Card>(card)); }

void Player::stopJoystick() { storybook::stopJoystick(scene()); }

void Player::gethorse() {
  levelLoader.LoadHorse();
  // This stored 1 is what the zone, death and return code tests before it shows or hides the mount
  // buttons.
  levelLoader.horse = 1;
  levelLoader.SaveHorse();
  tellStory(storybook::horse);
  if (playerUI && playerUI->horsebtn) {
    playerUI->horsebtn->setActive(true);
    if (SceneObject* second = playerUI->horsebtn->child(1)) second->setActive(true);
  }
  stopJoystick();
}

void Player::magestory() {
  tellStory(storybook::mage);
  stopJoystick();
}

// The arrow is shown for 7 s. `guideon` makes frameStep() turn it towards `guideobj` every frame
// in that time.
void Player::showguide() {
  guideon = true;
  if (guidearrow) guidearrow->setActive(true);
  invoke("hideguide", guideTime);
}

void Player::hideguide() {
  guideon = false;
  if (guidearrow) guidearrow->setActive(false);
}

// Runs 2.5 s after the stone was touched, so the handle is checked again in case the stone has
// gone by then.
void Player::offstone() {
  if (stone) stone->setActive(false);
}
