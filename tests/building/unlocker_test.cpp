// Unlock pads in the kingdom scene: which kind decides, when stone starts a payment, and a
// pad with nothing to pay; the payment flight's release; the landing boat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "building/kingdom_run.h"
#include "building/unlocker.h"
#include "building/unlockmove.h"
#include "economy/boatdrop.h"
#include "economy/rock.h"
#include "economy/tree.h"
#include "enemies/machinepl.h"
#include "enemies/tower.h"
#include "platform/core/camera.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"

namespace {

TEST(UnlockerKind, PrecedencePutsTheFishHouseLast) {
  struct Case {
    bool unlocker::*a;
    bool unlocker::*b;
    unlocker::Kind expected;
  } cases[] = {
      {&unlocker::fish, &unlocker::tower3, unlocker::Kind::tower3},
      {&unlocker::fish, &unlocker::mine, unlocker::Kind::mine},
      {&unlocker::zone, &unlocker::woodhouse, unlocker::Kind::zone},
      {&unlocker::throne, &unlocker::fish, unlocker::Kind::throne},
      {&unlocker::mageplace, &unlocker::ballista, unlocker::Kind::ballista},
      {&unlocker::fish, &unlocker::fish, unlocker::Kind::fish},
  };
  for (const auto& c : cases) {
    unlocker u;
    u.*c.a = true;
    u.*c.b = true;
    EXPECT_EQ(u.kind(), c.expected) << unlocker::kindName(c.expected);
  }
  unlocker none;
  EXPECT_EQ(none.kind(), unlocker::Kind::none);
}

// The guard pad costs 30 coins and 10 stone.
TEST(UnlockerStone, StoneAloneStartsOnlyWithTheWholeStonePrice) {
  struct Case {
    int coins, stones;
    int coinsAfter, stonesAfter;
  } cases[] = {
      {0, 9, 0, 9},   // not enough stone for the whole price: nothing starts
      {0, 10, 0, 0},  // the whole stone price: it is all drawn
      {30, 4, 0, 0},  // coins start payment, and the few stones are drawn too
  };
  for (const auto& c : cases) {
    KingdomRun k("stone-" + std::to_string(c.coins) + "-" + std::to_string(c.stones));
    k.store().setInt("coin", c.coins);
    k.store().setInt("rock", c.stones);
    k.store().setInt("tut", 20);  // the guard post's pad is out
    k.start();
    const ch::Vec3 pad = k.at("Kingdom/Guard Pad").position();
    ASSERT_TRUE(k.walkTo(pad.x, pad.z));
    k.idle(60);
    EXPECT_EQ(k.store().getInt("coin", -1), c.coinsAfter) << c.coins << "/" << c.stones;
    EXPECT_EQ(k.store().getInt("rock", -1), c.stonesAfter) << c.coins << "/" << c.stones;
  }
}

// From the camera a hero whose feet are just in front of the disc has its body drawn over it,
// and the player reads that as standing on the pad: it pays there.
TEST(UnlockerReach, AHeroWhoseBodyCoversTheDiscPays) {
  KingdomRun k("reach");
  k.housePrice(100);  // the test's own price
  k.store().setInt("coin", 40);
  k.start();
  auto& pad = k.component<unlocker>("Kingdom/House Pad");
  const ch::Vec3 centre = pad.object().position();
  const float rim = 1.55f;  // the drawn disc's radius
  const float heroRadius = 0.45f;
  // Feet a little in front of the rim, on the camera's side.
  const ch::Vec3 stand = centre + ch::Vec3(0.f, 0.f, -(rim + heroRadius + 0.35f));
  // The hero's chest, seen from the camera, lies over the disc.
  ch::Camera& cam = *k.scene().mainCamera();
  k.hero().setPosition(stand);
  k.idle(90);  // the camera settles behind the hero
  const ch::Vec3 chest = k.hero().position() + ch::Vec3(0.f, 1.0f, 0.f);
  const ch::Vec3 eye = cam.object().position();
  const ch::Vec3 ray = chest - eye;
  const ch::Vec3 ground = eye + ray * (-eye.y / ray.y);  // where the chest is drawn on the ground
  ASSERT_LT(ch::distance(ground, ch::Vec3(centre.x, 0.f, centre.z)), rim) << "the body is drawn over the disc";
  EXPECT_LT(ch::distance(k.hero().position(), stand), 0.05f) << "the hero stayed where it stopped";
  EXPECT_EQ(k.store().getInt("coin", -1), 0) << "payment ran";
  EXPECT_EQ(pad.neededcoin, 60);
}

TEST(UnlockerFree, APadWithNothingToPayNeverStartsNorCompletes) {
  KingdomRun k("free");
  k.start();
  auto& pad = k.component<unlocker>("Kingdom/House Pad");
  pad.neededcoin = 0;
  ASSERT_TRUE(k.walkTo(5.f, 0.f));
  k.idle(30);
  EXPECT_FALSE(pad.counton);
  EXPECT_TRUE(k.at("Kingdom/House Pad").activeSelf());
  EXPECT_EQ(k.store().getInt("house", 0), 0);
}

TEST(PaymentFlight, ReleasesOneTokenEveryHalfSecondFromTheHero) {
  KingdomRun k("flight");
  k.store().setInt("coin", 1000);
  k.start();
  auto& pad = k.component<unlocker>("Kingdom/Factory Pad");
  pad.neededcoin = 100000;  // keeps paying for the whole test
  ASSERT_TRUE(k.walkTo(3.6f, -6.6f));
  auto& flight = *pad.coincounter->getComponent<unlockmove>();
  auto released = [&] {
    int n = 0;
    for (auto* t : flight.objects) n += t->activeSelf() ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(pad.coincounter->activeSelf());
  // The stream began while the hero walked in; the tokens still to come leave 0.5 s apart.
  const int before = released();
  ASSERT_GE(before, 1) << "the first token leaves at once";
  const double start = k.scene().time();
  ASSERT_TRUE(k.runUntil([&] { return released() == 8; }, 400));
  EXPECT_LE(k.scene().time() - start, (8 - before) * 0.5 + 1e-6);
  EXPECT_GT(k.scene().time() - start, (7 - before) * 0.5);
  // Leaving stops the stream: every token is put back and hidden with its flight.
  ASSERT_TRUE(k.walkTo(1.5f, -3.f));
  EXPECT_FALSE(pad.coincounter->activeSelf());
  for (size_t i = 0; i < flight.objects.size(); ++i)
    EXPECT_TRUE(ch::vecEqual(flight.objects[i]->position(), flight.originalPositions[i])) << i;
}

TEST(LandingBoat, SailsToItsPointThenSetsItsRaidersAshore) {
  KingdomRun k("boat");
  k.store().setInt("zone", 3);  // the raiders' boat comes with the third zone
  k.start();
  ch::SceneObject& boat = k.at("Kingdom/Boat");
  ch::SceneObject& landing = k.at("Kingdom/Landing");
  ch::SceneObject& raiders = k.at("Kingdom/Boat/Raiders");
  const float way = ch::distance(boat.position(), landing.position());
  EXPECT_FALSE(raiders.activeSelf());
  ASSERT_TRUE(k.runUntil([&] { return !boat.getComponent<boatdrop>()->go; }, 60 * 20));
  EXPECT_NEAR(k.scene().time(), way / boatdrop::speed, 2.0 / 60);
  EXPECT_TRUE(raiders.activeSelf());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(boat.child(i)->activeSelf()) << i;
  EXPECT_LT(ch::angle(boat.rotation(), ch::lookRotation(landing.position() - ch::Vec3(24.f, 0.f, -22.f))), 1.f)
      << "the boat turned to face its landing point";
}

}  // namespace

namespace {

// The pad's side of a flight, done by hand: the source set, then the flight switched on.
unlockmove& startFlight(KingdomRun& k, ch::SceneObject& flightObject) {
  auto& flight = *flightObject.getComponent<unlockmove>();
  flight.pl = &k.hero();
  flightObject.setActive(true);
  return flight;
}

int released(const unlockmove& flight) {
  int n = 0;
  for (auto* t : flight.objects) n += t->activeSelf() ? 1 : 0;
  return n;
}

ch::Vec3 aboveHero(KingdomRun& k) { return k.hero().position() + ch::Vec3(0.f, 1.f, 0.f); }

TEST(PaymentFlight, StreamCompleteAfterThreeAndAHalfSecondsAndRestartsFromTheHero) {
  KingdomRun k("flight-restart");
  k.start();
  ch::SceneObject& flightObject = *k.component<unlocker>("Kingdom/Factory Pad").coincounter;
  unlockmove& flight = startFlight(k, flightObject);
  ASSERT_EQ(flight.objects.size(), 8u);
  EXPECT_EQ(released(flight), 1) << "the first token leaves at once";
  EXPECT_LT(ch::distance(flight.objects[0]->position(), aboveHero(k)), 0.1f);
  int frames = 0;
  while (released(flight) < 8 && frames < 400) {
    k.frame();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, 3.5, 1.5 / 60);

  // Switched off in the middle of a leg: every token stops, goes home and vanishes with it.
  k.idle(20);
  flightObject.setActive(false);
  for (size_t i = 0; i < flight.objects.size(); ++i) {
    EXPECT_FALSE(flight.objects[i]->activeInHierarchy()) << i;
    EXPECT_TRUE(ch::vecEqual(flight.objects[i]->position(), flight.originalPositions[i])) << i;
  }
  k.idle(30);
  for (size_t i = 0; i < flight.objects.size(); ++i)
    EXPECT_TRUE(ch::vecEqual(flight.objects[i]->position(), flight.originalPositions[i])) << "stopped " << i;

  // The next activation releases them again from the hero, one by one.
  k.hero().setPosition(ch::Vec3(1.f, 0.f, -2.f));
  startFlight(k, flightObject);
  EXPECT_EQ(released(flight), 1);
  EXPECT_LT(ch::distance(flight.objects[0]->position(), aboveHero(k)), 0.1f);
  k.idle(29);
  EXPECT_EQ(released(flight), 1);
  k.idle(2);
  EXPECT_EQ(released(flight), 2);
}

// A token ends its second leg in the pad and comes back where the hero is at that moment; with
// the waypoint on the pad, the second leg ends as it begins.
TEST(PaymentFlight, TokensComeBackToWhereTheHeroIsWhenTheyReachThePad) {
  for (bool waypointOnPad : {false, true}) {
    KingdomRun k(std::string("flight-legs-") + (waypointOnPad ? "pad" : "waypoint"));
    k.start();
    auto& pad = k.component<unlocker>("Kingdom/Factory Pad");
    ch::SceneObject& flightObject = *pad.coincounter;
    if (waypointOnPad) flightObject.getComponent<unlockmove>()->targetPosition = &pad.object();
    unlockmove& flight = startFlight(k, flightObject);
    ch::SceneObject& token = *flight.objects[0];
    const ch::Vec3 padAt = pad.object().position();
    // Where the token is sent first, whatever the hero does meanwhile.
    k.hero().setPosition(ch::Vec3(-2.f, 0.f, 1.f));
    int frames = 0, atPadFrames = 0;
    ch::Vec3 last = token.position();
    bool back = false;
    while (frames < 60 * 10 && !back) {
      k.frame();
      ++frames;
      const ch::Vec3 now = token.position();
      if (ch::distance(now, padAt) <= unlockmove::arrivalDistance) ++atPadFrames;
      // A jump back to the hero: far from where it was a frame ago.
      if (ch::distance(now, last) > 1.f) {
        back = true;
        EXPECT_LE(ch::distance(last, padAt), flight.moveSpeed / 60.f + 1e-3f) << "it jumps from the pad";
        EXPECT_LT(ch::distance(now, aboveHero(k)), flight.moveSpeed / 60.f + 1e-3f) << "to the hero as it is now";
      }
      last = now;
    }
    ASSERT_TRUE(back);
    EXPECT_LE(atPadFrames, 1) << "no time spent in the pad";
    // Through the waypoint, the trip is longer than straight into the pad.
    const float straight = ch::distance(ch::Vec3(0.f, 1.f, 0.f), padAt);
    if (waypointOnPad) EXPECT_NEAR(frames, std::ceil(straight / (flight.moveSpeed / 60.f)) + 1, 2);
    else EXPECT_GT(frames, std::ceil(straight / (flight.moveSpeed / 60.f)) + 10);
  }
}

}  // namespace

// Two pads whose trigger volumes overlap take payment together from a hero standing in both,
// so neither finishes while both drain the purse: every pad in the kingdom, shown yet or not,
// has ground of its own.
TEST(KingdomPads, NoTwoPadsReachTheSameGround) {
  KingdomRun k("pads-apart");
  k.start();
  struct Area {
    std::string path;
    float x0, x1, z0, z1;
  };
  std::vector<Area> areas;
  k.scene().forEachObject([&](ch::SceneObject& o) {
    if (!o.getComponent<unlocker>()) return;
    auto* box = o.getComponent<ch::BoxCollider>();
    ASSERT_NE(box, nullptr) << o.path();
    const ch::Vec3 c = o.position() + box->center;
    const float hx = box->size.x / 2, hz = box->size.z / 2;
    areas.push_back({o.path(), c.x - hx, c.x + hx, c.z - hz, c.z + hz});
  });
  ASSERT_GE(areas.size(), 10u);
  for (size_t i = 0; i < areas.size(); ++i)
    for (size_t j = i + 1; j < areas.size(); ++j) {
      const Area& a = areas[i];
      const Area& b = areas[j];
      const bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.z1 <= b.z0 || b.z1 <= a.z0;
      EXPECT_TRUE(apart) << a.path << " and " << b.path;
    }
}

// The pads of the kingdom at each zone, and the pads their buildings bring, stand far enough
// apart for the hero to walk between two of them without paying into either: nothing shown at
// the same time is closer than the hero is wide, with a little to spare.  No tree or rock
// stands in a pad's ground, where working it would pay into the pad.  A rebuild pad counts as
// out, for the tower or machine it rebuilds may fall at any time.
class KingdomPadLanes : public ::testing::TestWithParam<int> {};

TEST_P(KingdomPadLanes, TheKingdomLeavesTheHeroALaneBetweenItsPads) {
  const int zone = GetParam();
  KingdomRun k("pads-lane-" + std::to_string(zone));
  k.store().setInt("tut", 20);  // every pad the tutorial shows is out
  k.store().setInt("zone", zone);
  k.start();
  constexpr float lane = 1.0f;  // the hero is 0.9 wide
  struct Rect {
    float x0, x1, z0, z1;
  };
  auto text = [](const Rect& r) {
    return "x " + std::to_string(r.x0) + ".." + std::to_string(r.x1) + ", z " + std::to_string(r.z0) + ".." +
           std::to_string(r.z1);
  };
  auto gap = [](const Rect& a, const Rect& b) {
    const float dx = std::max({0.f, a.x0 - b.x1, b.x0 - a.x1}), dz = std::max({0.f, a.z0 - b.z1, b.z0 - a.z1});
    return std::hypot(dx, dz);
  };
  struct Area {
    unlocker* pad;
    Rect r;
    std::vector<unlocker*> brings;  // what paying it shows, and what those show in turn
  };
  std::vector<Area> areas;
  auto add = [&](unlocker* u) {
    for (const Area& a : areas)
      if (a.pad == u) return false;
    auto* box = u->object().getComponent<ch::BoxCollider>();
    const ch::Vec3 c = u->object().position() + box->center;
    areas.push_back({u, {c.x - box->size.x / 2, c.x + box->size.x / 2, c.z - box->size.z / 2, c.z + box->size.z / 2}, {}});
    return true;
  };
  std::vector<unlocker*> shown;
  struct Work {
    std::string path;
    Rect r;
  };
  std::vector<Work> work;  // the solid ground of each standing tree and rock
  k.scene().forEachObject([&](ch::SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* u = o.getComponent<unlocker>()) shown.push_back(u);
    if (!o.getComponent<tree>() && !o.getComponent<Rock>()) return;
    std::vector<ch::Collider*> colliders;
    o.getComponentsInChildren<ch::Collider>(colliders, false);
    Rect r{1e9f, -1e9f, 1e9f, -1e9f};
    for (const ch::Collider* col : colliders) {
      if (col->isTrigger || col->isGround() || !col->isActiveAndEnabled()) continue;
      std::vector<ch::Vec3> tris;
      col->worldTriangles(tris);
      for (const ch::Vec3& p : tris) r = {std::min(r.x0, p.x), std::max(r.x1, p.x), std::min(r.z0, p.z), std::max(r.z1, p.z)};
    }
    if (r.x0 <= r.x1) work.push_back({o.path(), r});
  });
  // A pad that rebuilds a fallen tower or machine comes out whenever it falls.
  k.scene().forEachObject([&](ch::SceneObject& o) {
    auto* u = o.getComponent<unlocker>();
    if (!u || o.activeSelf() || !o.parent() || !o.parent()->activeInHierarchy()) return;
    for (ch::SceneObject* built : u->activate)
      if (built && (built->getComponent<machinePL>() || built->getComponent<tower>())) {
        shown.push_back(u);
        return;
      }
  });
  for (unlocker* u : shown) add(u);
  // What a pad's building brings along (the zone pads' lands are the next zone's).
  for (size_t i = 0; i < areas.size(); ++i) {
    if (areas[i].pad->kind() == unlocker::Kind::zone) continue;
    std::vector<unlocker*> next;
    for (ch::SceneObject* o : areas[i].pad->activate)
      if (o) o->getComponentsInChildren<unlocker>(next, true);
    for (unlocker* n : next) {
      add(n);
      areas[i].brings.push_back(n);
    }
  }
  auto brings = [&](const Area& a, const unlocker* b) {
    std::vector<const unlocker*> todo(a.brings.begin(), a.brings.end());
    for (size_t i = 0; i < todo.size(); ++i) {
      if (todo[i] == b) return true;
      for (const Area& x : areas)
        if (x.pad == todo[i]) todo.insert(todo.end(), x.brings.begin(), x.brings.end());
    }
    return false;
  };
  ASSERT_GE(areas.size(), 10u);
  ASSERT_FALSE(work.empty());
  for (size_t i = 0; i < areas.size(); ++i) {
    const Area& a = areas[i];
    for (size_t j = i + 1; j < areas.size(); ++j) {
      const Area& b = areas[j];
      if (brings(a, b.pad) || brings(b, a.pad)) continue;  // one is paid before the other shows
      EXPECT_GE(gap(a.r, b.r), lane) << "zone " << zone << ": " << a.pad->object().path() << " (" << text(a.r) << ") and "
                                     << b.pad->object().path() << " (" << text(b.r) << ")";
    }
    for (const Work& w : work)
      EXPECT_GT(gap(a.r, w.r), 0.f) << "zone " << zone << ": " << w.path << " (" << text(w.r) << ") stands in "
                                    << a.pad->object().path() << " (" << text(a.r) << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryZone, KingdomPadLanes, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& i) { return "zone" + std::to_string(i.param); });
