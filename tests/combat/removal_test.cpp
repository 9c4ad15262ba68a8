// Taking an object out of the kingdom in the middle of a fight.  Play never destroys anything,
// but tools and the sandbox do, and nothing but handles keeps a remembered target from
// dangling: for each kind, the object is removed while others hold it as their target, as
// the attacker they remember or as the hero they follow, and the fight goes on around the
// gap (the sanitizer build runs this too).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "building/kingdom_run.h"
#include "building/unlocker.h"
#include "combat/combatant.h"
#include "combat/guard.h"
#include "enemies/enemy.h"
#include "enemies/machine.h"
#include "enemies/machinepl.h"
#include "enemies/outpost.h"
#include "enemies/tower.h"
#include "hero/cameramovement.h"
#include "hero/player.h"
#include "platform/core/handle.h"
#include "platform/nav/nav_agent.h"
#include "progression/playerui.h"

namespace {

// Who holds `o`, and how.
struct Holders {
  int target = 0;    // as the opponent they are locked onto
  int attacker = 0;  // as the siege machine or outpost whose shot they remember
  int follower = 0;  // as the hero their army follows
};

template <class T>
std::vector<T*> all(ch::Scene& scene) {
  std::vector<T*> out;
  for (ch::SceneObject* r : scene.roots()) r->getComponentsInChildren<T>(out, true);
  return out;
}

Holders holdersOf(ch::Scene& scene, const ch::SceneObject* o) {
  Holders h;
  for (combatant* f : all<combatant>(scene)) {
    if (f->tempEnemy == o) ++h.target;
    if (auto* g = componentCast<Guard>(f)) {
      if ((g->machine && &g->machine->object() == o) || (g->outpost && &g->outpost->object() == o)) ++h.attacker;
      if (g->follow && f->heroBody() == o) ++h.follower;
    }
    if (auto* e = componentCast<Enemy>(f); e && e->machine && &e->machine->object() == o) ++h.attacker;
    if (auto* t = componentCast<tower>(f); t && t->machine && &t->machine->object() == o) ++h.attacker;
  }
  for (Player* p : all<Player>(scene)) {
    if (p->tempEnemy == o) ++h.target;
    if ((p->machine && &p->machine->object() == o) || (p->outpost && &p->outpost->object() == o)) ++h.attacker;
  }
  for (outpost* p : all<outpost>(scene))
    if (p->tempEnemy == o) ++h.target;
  return h;
}

// A fighter locked onto nothing would stand in its fight pose for ever.
std::string lockedOntoNothing(ch::Scene& scene) {
  for (combatant* f : all<combatant>(scene))
    if (f->isActiveAndEnabled() && f->closecombat && !f->tempEnemy) return f->object().path();
  for (Player* p : all<Player>(scene))
    if (p->isActiveAndEnabled() && p->closecombat && !p->tempEnemy) return p->object().path();
  return {};
}

struct Removal {
  const char* kind;
  // Sets the scene up for the case once the kingdom has started (where the hero stands).
  std::function<void(KingdomRun&)> stage;
  // The object to remove, once the fight has made it what the case is about; null to keep
  // playing.
  std::function<ch::SceneObject*(KingdomRun&)> pick;
  // How others must hold it when it goes.
  std::vector<int Holders::*> heldAs;
};

class RemovalDuringPlay : public ::testing::TestWithParam<Removal> {};

// One that others hold in every one of `roles` (as a target, as a remembered attacker).
template <class T, int Holders::*... roles>
ch::SceneObject* heldOne(KingdomRun& k) {
  for (T* c : all<T>(k.scene()))
    if (c->object().activeInHierarchy()) {
      Holders h = holdersOf(k.scene(), &c->object());
      if (((h.*roles > 0) && ...)) return &c->object();
    }
  return nullptr;
}

void noStage(KingdomRun&) {}

// The hero beside the first outpost, inside its range: its bolts strike him, so he remembers it.
void besideOutpost(KingdomRun& k) {
  for (outpost* o : all<outpost>(k.scene()))
    if (o->object().activeInHierarchy()) {
      k.hero().setPosition(o->object().position() + ch::Vec3(0.f, 0.f, 4.f));
      return;
    }
}

// The hero on an unfinished pad with a full purse: payment runs while the pad goes.
ch::SceneObject* payingPad(KingdomRun& k) {
  static thread_local ch::ObjectHandle pad;
  static thread_local double since = 0;
  if (!pad) {
    for (unlocker* u : all<unlocker>(k.scene()))
      if (u->object().activeInHierarchy() && u->neededcoin > 50) {
        pad = &u->object();
        since = k.scene().time();
        k.hero().setPosition(pad->position());
        break;
      }
    return nullptr;
  }
  if (k.scene().time() - since < 1.0) return nullptr;
  ch::SceneObject* o = pad;
  pad = nullptr;
  return o;
}

// The army walked up to the first enemy soldier standing, so the fight starts at once.
ch::SceneObject* soldierInAFight(KingdomRun& k) {
  if (ch::SceneObject* held = heldOne<Guard, &Holders::target>(k)) return held;
  for (Enemy* e : all<Enemy>(k.scene()))
    if (e->object().activeInHierarchy() && !e->dead && !e->closecombat) {
      for (Guard* g : all<Guard>(k.scene()))
        if (g->object().activeInHierarchy() && g->agent && ch::distance(g->object().position(), e->object().position()) > 3.f)
          g->agent->warp(e->object().position() + ch::Vec3(1.5f, 0.f, 0.f));
      break;
    }
  return nullptr;
}

// The first raider standing walked up to the hero (whom his army follows), so the fight starts
// at once wherever the waves happen to be.
ch::SceneObject* fightingHero(KingdomRun& k) {
  Holders h = holdersOf(k.scene(), &k.hero());
  if (h.target > 0 && h.follower > 0) return &k.hero();
  const ch::Vec3 hero = k.hero().position();
  for (Enemy* e : all<Enemy>(k.scene()))
    if (e->object().activeInHierarchy() && !e->dead && !e->closecombat) {
      if (e->agent && ch::distance(e->object().position(), hero) > 3.f) e->agent->warp(hero + ch::Vec3(1.5f, 0.f, 0.f));
      break;
    }
  return nullptr;
}

TEST_P(RemovalDuringPlay, TheFightGoesOnAndNobodyHoldsTheGap) {
  const Removal& r = GetParam();
  KingdomRun k(std::string("removal-") + r.kind);
  // Zone 7: waves with a siege machine, the outposts, the first tower and the catapult built,
  // and an army that follows the hero.
  for (auto [key, value] : std::initializer_list<std::pair<const char*, int>>{{"tut", 20},
                                                                              {"horse", 1},
                                                                              {"zone", 7},
                                                                              {"factory", 1},
                                                                              {"catapult", 1},
                                                                              {"tower1", 1},
                                                                              {"guardnum", 3},
                                                                              {"infantrynum", 3},
                                                                              {"archernum", 2},
                                                                              {"coin", 900},
                                                                              {"wood", 900},
                                                                              {"rock", 900}})
    k.store().setInt(key, value);
  k.start();
  ch::Scene& scene = k.scene();
  k.idle(30);
  for (playerUI* ui : all<playerUI>(scene)) {
    ui->armyindex = 99;  // every soldier
    ui->follow();
  }
  for (machinePL* m : all<machinePL>(scene))
    if (m->object().activeInHierarchy()) m->followon();
  r.stage(k);

  ch::SceneObject* doomed = nullptr;
  ASSERT_TRUE(k.runUntil([&] { return (doomed = r.pick(k)) != nullptr; }, 60 * 150)) << "nothing to remove of kind " << r.kind;
  const Holders held = holdersOf(scene, doomed);
  for (int Holders::*role : r.heldAs) EXPECT_GT(held.*role, 0) << r.kind << " is not held as it should be";
  const std::string path = doomed->path();
  const ch::ObjectHandle handle = doomed;
  std::vector<ch::ObjectHandle> parts;
  scene.forEachObject([&](ch::SceneObject& o) {
    if (o.isDescendantOf(doomed)) parts.push_back(&o);
  });

  scene.destroyObject(*doomed);
  EXPECT_FALSE(handle) << "a handle is empty once its object is gone";
  for (const auto& c : parts) EXPECT_FALSE(c) << "and so are handles to its parts";
  EXPECT_EQ(scene.findPath(path), nullptr);
  const Holders after = holdersOf(scene, doomed);
  EXPECT_EQ(after.target + after.attacker + after.follower, 0)
      << "held as target " << held.target << ", attacker " << held.attacker << ", hero " << held.follower;

  // Play on: nobody stays locked onto nothing, and the fight around the gap goes on.
  int frames = 0;
  std::string stuck;
  for (; frames < 60 * 8 && stuck.empty(); ++frames) {
    k.frame();
    if (frames > 0) stuck = lockedOntoNothing(scene);
  }
  EXPECT_TRUE(stuck.empty()) << stuck << " stays locked onto nothing after " << frames << " frames";
  bool fighting = false;
  EXPECT_TRUE(k.runUntil(
      [&] {
        for (combatant* f : all<combatant>(scene))
          if (f->isActiveAndEnabled() && f->closecombat && f->tempEnemy) fighting = true;
        return fighting;
      },
      60 * 90))
      << "the rest of the kingdom fights on";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RemovalDuringPlay,
    ::testing::Values(Removal{"enemy_soldier", noStage, heldOne<Enemy, &Holders::target>, {&Holders::target}},
                      Removal{"soldier", noStage, soldierInAFight, {&Holders::target}},
                      Removal{"enemy_siege_machine",
                              noStage,
                              heldOne<machine, &Holders::target, &Holders::attacker>,
                              {&Holders::target, &Holders::attacker}},
                      Removal{"player_siege_machine",
                              noStage,
                              heldOne<machinePL, &Holders::target, &Holders::attacker>,
                              {&Holders::target, &Holders::attacker}},
                      Removal{"tower", noStage, heldOne<tower, &Holders::target>, {&Holders::target}},
                      Removal{"outpost", besideOutpost, heldOne<outpost, &Holders::attacker>, {&Holders::attacker}},
                      Removal{"pad", noStage, payingPad, {}},
                      Removal{"hero_body", noStage, fightingHero, {&Holders::target, &Holders::follower}}),
    [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
