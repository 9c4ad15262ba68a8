/*
 * Checks navigation by whole scenes: ground and box obstacles are baked into a walkable mesh,
 * agents are sent across it, and the scene is stepped while their positions are compared with
 * distances worked out by hand. NavWorld holds the scene that ground, obstacles, agents and the
 * Navigation system share, so nothing moves between steps unless a test moves it. The ground must
 * exist before the bake, and the tests add their agents after it. Expected edges follow from an
 * agent radius of 0.5, with a tolerance of about one 0.3 cell where the mesh outline matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_settings.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/navigation.h"

using namespace ch;

namespace {

// A flat square of ground at y = 0, optional box obstacles, agents added afterwards.
struct NavWorld {
  // Each world gets the same argument, so two runs of one setup start from equal inputs, as the
  // bit-for-bit comparison needs.
  Scene scene{7};

  // The size is the full edge length, centred on the origin: 40 covers -20 to 20 in x and z.
  explicit NavWorld(float groundSize = 40.f) {
    SceneObject* g = scene.createObject("Ground");
    auto* s = g->addComponent<NavSurface>();
    s->shape = NavSurface::Shape::Plane;
    s->size = Vec3(groundSize, 0.f, groundSize);
  }
  // The position is the box's centre and the size its full extents, so a box 2 high stands on the
  // ground when placed at y = 1. The returned pointer lets a test switch the obstacle's object off
  // later.
  NavObstacle* box(const std::string& name, const Vec3& at, const Vec3& size) {
    SceneObject* o = scene.createObject(name);
    o->setPosition(at);
    auto* ob = o->addComponent<NavObstacle>();
    ob->size = size;
    return ob;
  }
  // Bakes by way of the scene's load notification, not by calling Navigation directly. Errors in
  // the settings or surface data come out of this call as exceptions.
  void bake() { scene.notifySceneLoaded(); }
  // The position is set before the component is added, so the agent looks for the mesh at its own
  // place and not at the origin. Tests read isOnNavMesh() straight after this, with no frame
  // between.
  NavAgent* agent(const std::string& name, const Vec3& at) {
    SceneObject* o = scene.createObject(name);
    o->setPosition(at);
    return o->addComponent<NavAgent>();
  }
  Navigation& nav() { return scene.system<Navigation>(); }
  // A baked world with one agent sent from `from` to `to` and walking for `seconds`.
  NavAgent* walkerUnderway(const Vec3& from, const Vec3& to, double seconds) {
    bake();
    NavAgent* a = agent("Walker", from);
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function returning
    // a pointer can't do.
    EXPECT_TRUE(a->setDestination(to));
    scene.run(seconds);
    return a;
  }
  // Runs frames until every agent has arrived or `seconds` pass; returns the seconds used.
  double runUntilArrived(std::initializer_list<NavAgent*> agents, double seconds) {
    double t = 0;
    auto all = [&] {
      for (auto* a : agents)
        if (!a->arrived()) return false;
      return true;
    };
    // Arrival is tested before each step, so agents already there cost no frames and the result is
    // 0. Running out of time is not reported as a failure: callers check arrived() themselves.
    while (t < seconds && !all()) {
      scene.step(1.0 / 60.0);
      t += 1.0 / 60.0;
    }
    return t;
  }
};

// Leaves height out, so a small difference between the mesh's height and the target's doesn't
// count as a miss.
float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// The straight line from x = -8 to x = 8 at z = 0 runs through the middle of the wall, so arriving
// at all takes a detour.
TEST(Navigation, AgentWalksAroundObstacleAndStopsAtDestination) {
  NavWorld w;
  w.box("Wall", Vec3(0, 1, 0), Vec3(2, 2, 8));  // footprint x in [-1, 1], z in [-4, 4]
  w.bake();
  ASSERT_TRUE(w.nav().hasMesh());
  NavAgent* a = w.agent("Walker", Vec3(-8, 0, 0));
  ASSERT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->setDestination(Vec3(8, 0, 0)));

  // The closest distance starts far above anything the scene can give, so the first frame replaces
  // it.
  float closestToWall = 1e9f, widest = 0.f;
  bool entered = false;
  double t = 0;
  while (t < 20 && !a->arrived()) {
    w.scene.step(1.0 / 60.0);
    t += 1.0 / 60.0;
    Vec3 p = a->object().position();
    if (std::fabs(p.x) < 1.f && std::fabs(p.z) < 4.f) entered = true;
    // Distance from the centre to the footprint rectangle.
    float dx = std::max(std::fabs(p.x) - 1.f, 0.f), dz = std::max(std::fabs(p.z) - 4.f, 0.f);
    // Beside the wall one part is 0 and the other is the gap to the face; past a corner both
    // count. At (-1.5, 5) they are 0.5 and 1, which gives about 1.12.
    closestToWall = std::min(closestToWall, std::hypot(dx, dz));
    widest = std::max(widest, std::fabs(p.z));
  }
  ASSERT_TRUE(a->arrived()) << "still walking after " << t << " s at " << a->object().position().x;
  EXPECT_FALSE(entered);
  // The mesh keeps the agent's centre an agent radius (0.5) off the footprint, within a cell.
  EXPECT_GT(closestToWall, 0.5f - 0.3f);
  EXPECT_GT(widest, 4.f) << "went round the end of the wall";
  EXPECT_LT(flatDistance(a->object().position(), Vec3(8, 0, 0)), 0.11f);
  EXPECT_FALSE(a->hasPath());
  // Stays there.
  Vec3 at = a->object().position();
  w.scene.run(2.0);
  // Exact equality is meant: an agent that has arrived must not drift even by a rounding error.
  EXPECT_EQ(a->object().position(), at);
  EXPECT_EQ(a->velocity(), Vec3(0.f));
}

// A chaser asks every frame for the place of a quarry that walks round a wall (the end of its
// path creeps after the quarry along the mesh): it follows the quarry round the wall's end,
// never walks into the wall, and catches up when the quarry stops.
TEST(Navigation, AChaserAskingEveryFrameFollowsAQuarryRoundAWall) {
  NavWorld w;
  w.box("Wall", Vec3(0, 1, 0), Vec3(2, 2, 8));  // footprint x in [-1, 1], z in [-4, 4]
  w.bake();
  NavAgent* quarry = w.agent("Quarry", Vec3(-3, 0, -6));
  quarry->speed = 2.f;
  // The direct line to (6, 2) would cross the wall, so the quarry has to round the end at z = -4.
  // It is about 12 units long, 6 s at speed 2, which leaves the chaser time to close up within the
  // 15 s.
  ASSERT_TRUE(quarry->setDestination(Vec3(6, 0, 2)));
  NavAgent* chaser = w.agent("Chaser", Vec3(-8, 0, -8));
  chaser->speed = 3.f;
  bool entered = false;
  float nearest = 1e9f;
  for (int f = 0; f < 60 * 15; ++f) {
    // Asked before the step, so the chaser aims at where the quarry stood at the end of the last
    // frame. The new request each frame must not keep it from making headway.
    chaser->setDestination(quarry->object().position());
    w.scene.step(1.0 / 60.0);
    const Vec3 p = chaser->object().position();
    entered |= std::fabs(p.x) < 1.f && std::fabs(p.z) < 4.f;
    nearest = std::min(nearest, flatDistance(p, quarry->object().position()));
  }
  EXPECT_TRUE(quarry->arrived());
  EXPECT_FALSE(entered);
  // Two agents of radius 0.5 touch with their centres 1 apart, so 1.2 means right beside the
  // quarry.
  EXPECT_LT(flatDistance(chaser->object().position(), quarry->object().position()), 1.2f)
      << "the chaser at " << chaser->object().position().x << ", " << chaser->object().position().z;
  EXPECT_GT(chaser->object().position().x, 2.f) << "round the wall, on the quarry's side";
}

TEST(Navigation, AgentTurnsAlongItsMotion) {
  NavWorld w;
  w.bake();
  NavAgent* a = w.agent("Walker", Vec3(0, 0, -5));
  // A quarter turn from the starting direction to +x takes 90 / 720 = 0.125 s, so one second is
  // ample. A forward x above 0.99 is within about 8 degrees of the direction of travel.
  a->angularSpeed = 720.f;
  ASSERT_TRUE(a->setDestination(Vec3(10, 0, -5)));
  w.scene.run(1.0);
  EXPECT_GT(a->object().forward().x, 0.99f);
  // A slow turner is still part way round after a few frames.
  NavAgent* b = w.agent("Slow", Vec3(0, 0, 5));
  b->angularSpeed = 30.f;
  ASSERT_TRUE(b->setDestination(Vec3(10, 0, 5)));
  w.scene.runFrames(30);
  float turned = angleBetween(b->object().forward(), vec3::forward);
  // Thirty frames are half a second, so 30 degrees a second allows at most 15. The lower bound
  // below shows that the turn has begun.
  EXPECT_LE(turned, 30.f * 0.5f + 0.01f);
  EXPECT_GT(turned, 5.f);
}

TEST(Navigation, StoppedAgentHoldsItsPlaceAndResumesToTheSameDestination) {
  NavWorld w;
  NavAgent* a = w.walkerUnderway(Vec3(-10, 0, 0), Vec3(10, 0, 3), 1.0);
  Vec3 before = a->object().position();
  // The agent must be well under way, or holding still afterwards would prove nothing.
  ASSERT_GT(before.x, -9.f);

  a->setStopped(true);
  w.scene.run(2.0);
  EXPECT_EQ(a->object().position(), before);
  EXPECT_EQ(a->velocity(), Vec3(0.f));
  EXPECT_TRUE(a->hasDestination());
  EXPECT_LT(distance(a->destination(), Vec3(10, 0, 3)), 0.01f);
  // Asking again while stopped changes nothing: it stays stopped.
  EXPECT_TRUE(a->setDestination(Vec3(10, 0, 3)));
  w.scene.run(0.5);
  EXPECT_EQ(a->object().position(), before);
  // Nothing stands between the agent and its goal, so the path left is as long as the straight
  // line.
  float left = a->remainingDistance();
  EXPECT_NEAR(left, distance(before, a->destination()), 0.05f);

  a->setStopped(false);
  // No new destination is given: the one set before the stop must still be in force.
  w.runUntilArrived({a}, 20);
  ASSERT_TRUE(a->arrived());
  EXPECT_LT(flatDistance(a->object().position(), Vec3(10, 0, 3)), 0.11f);
}

TEST(Navigation, SamplePositionFindsTheNearestMeshPointWithinRange) {
  NavWorld w(20.f);  // walkable to 9.5 after the agent radius
  w.box("Block", Vec3(0, 1, 0), Vec3(2, 2, 2));
  w.bake();
  struct Case {
    Vec3 point;
    float range;
    bool found;
  };
  // The ranges lie on both sides of the true distance. The block's centre is 1 + 0.5 = 1.5 from
  // the nearest mesh point, so a range of 1 misses and 2 finds.
  const Case cases[] = {
      {Vec3(5, 0, 5), 0.5f, true},                                // on the mesh
      {Vec3(5, 3, 5), 2.f, false},                                // 3 above it
      {Vec3(5, 3, 5), 3.5f, true}, {Vec3(15, 0, 0), 5.f, false},  // 5.5 beyond the eroded edge
      {Vec3(15, 0, 0), 6.f, true}, {Vec3(0, 0, 0), 1.f, false},   // inside the block's hole, 1.5 from its widened edge
      {Vec3(0, 0, 0), 2.f, true},
  };
  for (const auto& c : cases) {
    auto p = w.nav().samplePosition(c.point, c.range);
    // ASSERT, because the lines below read the point and may do so only if the answer is as
    // expected.
    ASSERT_EQ(p.has_value(), c.found) << c.point.x << "," << c.point.y << "," << c.point.z << " range " << c.range;
    EXPECT_EQ(p.status(), c.found ? QueryStatus::Found : QueryStatus::None);
    if (!p) continue;
    EXPECT_LE(distance(*p, c.point), c.range);
    EXPECT_NEAR(p->y, 0.f, 0.05f);
    // It is a mesh point: sampling it again with a tiny range finds itself.
    auto again = w.nav().samplePosition(*p, 0.01f);
    ASSERT_TRUE(again.has_value());
    EXPECT_LT(distance(*again, *p), 0.01f);
  }
  auto edge = w.nav().samplePosition(Vec3(15, 0, 0), 6.f);
  EXPECT_NEAR(edge->x, 9.5f, 0.31f);
  // A range or point no caller may pass is bad data, not an empty answer.
  EXPECT_THROW((void)w.nav().samplePosition(Vec3(9, 0, 9), -1.f), std::invalid_argument);
  EXPECT_THROW((void)w.nav().samplePosition(Vec3(9, 0, 9), std::nanf("")), std::invalid_argument);
  EXPECT_THROW((void)w.nav().samplePosition(Vec3(std::nanf(""), 0, 0), 1.f), std::invalid_argument);
  // The point is 20.5 beyond the walkable edge, so the question is valid but has no answer, and
  // value() throws.
  EXPECT_THROW(w.nav().samplePosition(Vec3(30, 0, 0), 1.f).value(), std::logic_error) << "nothing to read";
}

TEST(Navigation, DestinationsAndWarpsSayWhereTheAgentGoes) {
  NavWorld w(20.f);
  w.bake();
  NavAgent* a = w.agent("Walker", Vec3(0));
  // The target floats 0.4 above the ground; the answer is the point the agent will really walk to,
  // and destination() must agree with it.
  auto sent = a->setDestination(Vec3(5, 0.4f, 5));
  ASSERT_EQ(sent.status(), QueryStatus::Found);
  EXPECT_NEAR(sent->y, 0.f, 0.05f) << "the mesh point under the target";
  EXPECT_TRUE(vecEqual(*sent, a->destination()));
  auto far = a->setDestination(Vec3(100, 0, 0));
  EXPECT_EQ(far.status(), QueryStatus::None);
  EXPECT_TRUE(vecEqual(a->destination(), *sent)) << "the previous destination stays";
  EXPECT_THROW(a->setDestination(Vec3(std::nanf(""), 0, 0)), std::invalid_argument);
  w.scene.runFrames(1);
  auto jumped = a->warp(Vec3(-4, 0, 2));
  ASSERT_EQ(jumped.status(), QueryStatus::Found);
  // Read with no step after the warp: the object itself is moved at once.
  EXPECT_LT(flatDistance(a->object().position(), Vec3(-4, 0, 2)), 0.05f);
  EXPECT_EQ(a->warp(Vec3(0, 0, 80)).status(), QueryStatus::None);
  EXPECT_LT(flatDistance(a->object().position(), Vec3(-4, 0, 2)), 0.05f) << "a failed warp leaves the agent";
}

TEST(Navigation, FindPathAndRaycastRespectObstacles) {
  NavWorld w;
  w.box("Wall", Vec3(0, 1, 0), Vec3(2, 2, 8));
  w.bake();
  Navigation::Path open = w.nav().findPath(Vec3(-8, 0, 10), Vec3(8, 0, 10));
  ASSERT_EQ(open.status, Navigation::Path::Status::Complete);
  // A clear path has just its start and end as corners. Going round the wall needs at least one
  // bend, hence 3 or more below.
  EXPECT_EQ(open.corners.size(), 2u);
  Navigation::Path around = w.nav().findPath(Vec3(-8, 0, 0), Vec3(8, 0, 0));
  ASSERT_EQ(around.status, Navigation::Path::Status::Complete);
  ASSERT_GE(around.corners.size(), 3u);
  for (const auto& c : around.corners) EXPECT_FALSE(std::fabs(c.x) < 1.f && std::fabs(c.z) < 4.f);

  // An empty answer means the line is clear; otherwise the value is the point where the walk is
  // blocked.
  EXPECT_FALSE(w.nav().raycast(Vec3(-8, 0, 10), Vec3(8, 0, 10)).has_value());
  auto hit = w.nav().raycast(Vec3(-8, 0, 0), Vec3(8, 0, 0));
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->x, -1.5f, 0.31f);  // the wall's face widened by the agent radius
  EXPECT_NEAR(hit->z, 0.f, 1e-4f);
}

// The walls overlap at the corners, so no gap is left between the outside and the inner square
// from 6.5 to 13.5. The target is on the mesh, so it is accepted although no path leads to it, and
// the agent counts as arrived at the end of the part it can walk.
TEST(Navigation, UnreachableDestinationEndsAsNearAsItGets) {
  NavWorld w;
  // A closed ring of walls around (10, 0, 10) with a walkable inside.
  w.box("N", Vec3(10, 1, 14), Vec3(10, 2, 1));
  w.box("S", Vec3(10, 1, 6), Vec3(10, 2, 1));
  w.box("E", Vec3(14, 1, 10), Vec3(1, 2, 10));
  w.box("W", Vec3(6, 1, 10), Vec3(1, 2, 10));
  w.bake();
  NavAgent* a = w.agent("Walker", Vec3(-10, 0, -10));
  ASSERT_TRUE(a->setDestination(Vec3(10, 0, 10)));
  w.runUntilArrived({a}, 30);
  ASSERT_TRUE(a->arrived());
  Vec3 p = a->object().position();
  EXPECT_FALSE(p.x > 6.5f && p.x < 13.5f && p.z > 6.5f && p.z < 13.5f) << "got inside the ring";
  // Against the middle of an outer face the agent is 4.5 + 0.5 = 5 from the centre, so 6.5 leaves
  // 1.5 of slack.
  EXPECT_LT(flatDistance(p, Vec3(10, 0, 10)), 6.5f);
}

TEST(Navigation, CrossingAgentsAvoidEachOther) {
  NavWorld w;
  w.bake();
  NavAgent* a = w.agent("A", Vec3(-6, 0, 0));
  NavAgent* b = w.agent("B", Vec3(6, 0, 0.1f));
  // Changed after the agent was added, so the new radius has to be taken up from the component.
  // The lanes are only 0.1 apart while the radii add up to 1.2, so without avoidance the two would
  // walk through each other.
  b->radius = 0.7f;
  ASSERT_TRUE(a->setDestination(Vec3(6, 0, 0)));
  ASSERT_TRUE(b->setDestination(Vec3(-6, 0, 0.1f)));
  float closest = 1e9f;
  for (int i = 0; i < 60 * 15 && !(a->arrived() && b->arrived()); ++i) {
    w.scene.step(1.0 / 60.0);
    closest = std::min(closest, flatDistance(a->object().position(), b->object().position()));
  }
  EXPECT_TRUE(a->arrived());
  EXPECT_TRUE(b->arrived());
  EXPECT_GT(closest, a->radius + b->radius - 0.1f);
}

TEST(Navigation, DeactivatedAgentLeavesTheCrowdAndComesBackWhereItsObjectIs) {
  NavWorld w;
  NavAgent* a = w.walkerUnderway(Vec3(-10, 0, 0), Vec3(10, 0, 0), 1.0);
  Vec3 mid = a->object().position();
  a->object().setActive(false);
  // Read without a step: the agent leaves the crowd in the setActive call, and rejoins the same
  // way below.
  EXPECT_EQ(w.nav().agentsInCrowd(), 0);
  EXPECT_FALSE(a->isOnNavMesh());
  w.scene.run(1.0);
  EXPECT_EQ(a->object().position(), mid);
  // Moved while away (a revival puts it back at its post): it rejoins there.
  a->object().setPosition(Vec3(-5, 0, 8));
  a->object().setActive(true);
  EXPECT_EQ(w.nav().agentsInCrowd(), 1);
  EXPECT_LT(flatDistance(a->object().position(), Vec3(-5, 0, 8)), 0.01f);
  // The destination was set before the agent was switched off and has to survive that.
  w.runUntilArrived({a}, 20);
  ASSERT_TRUE(a->arrived());
  EXPECT_LT(flatDistance(a->object().position(), Vec3(10, 0, 0)), 0.11f);
}

TEST(Navigation, ObjectMovedByOthersIsTakenUpByItsAgent) {
  NavWorld w;
  NavAgent* a = w.walkerUnderway(Vec3(-10, 0, 0), Vec3(10, 0, 0), 0.5);
  a->object().setPosition(Vec3(5, 0, 5));
  w.scene.step(1.0 / 60.0);
  // One frame of walking may already have moved it, hence the 0.2. It must go on from the new
  // place and not be pulled back to the old one.
  EXPECT_LT(flatDistance(a->object().position(), Vec3(5, 0, 5)), 0.2f);
  w.runUntilArrived({a}, 20);
  EXPECT_TRUE(a->arrived());
}

TEST(Navigation, AgentFarFromTheMeshJoinsOnceItsObjectIsBroughtNear) {
  NavWorld w;
  w.bake();
  // The ground ends at z = 20, so this is 40 beyond it. The agent exists without a place on the
  // mesh, and its object is left alone.
  NavAgent* a = w.agent("Lost", Vec3(0, 0, 60));
  EXPECT_FALSE(a->isOnNavMesh());
  w.scene.run(0.5);
  EXPECT_EQ(a->object().position(), Vec3(0, 0, 60));
  EXPECT_FALSE(a->warp(Vec3(0, 0, 80)));
  a->object().setPosition(Vec3(0, 0, 5));
  // Moving the object is not enough; the agent looks for the mesh again during the step, so the
  // destination is set after it.
  w.scene.step(1.0 / 60.0);
  EXPECT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->setDestination(Vec3(0, 0, -5)));
  w.runUntilArrived({a}, 10);
  EXPECT_TRUE(a->arrived());
}

TEST(Navigation, ObstacleRaisedAfterTheBakeIsCutOutAtTheNextFrame) {
  NavWorld w;
  w.bake();
  EXPECT_EQ(w.nav().findPath(Vec3(-8, 0, 0), Vec3(8, 0, 0)).corners.size(), 2u);
  NavAgent* a = w.agent("Walker", Vec3(-8, 0, 0));
  NavObstacle* wall = w.box("Building", Vec3(0, 1, 0), Vec3(2, 2, 8));
  // The step picks up the new obstacle without another call to bake(). The agent was on the mesh
  // before the change and must still be on it afterwards.
  w.scene.step(1.0 / 60.0);
  EXPECT_EQ(w.nav().bakeStats().obstacles, 1);
  EXPECT_GE(w.nav().findPath(Vec3(-8, 0, 0), Vec3(8, 0, 0)).corners.size(), 3u);
  EXPECT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->setDestination(Vec3(8, 0, 0)));
  bool entered = false;
  for (int i = 0; i < 60 * 20 && !a->arrived(); ++i) {
    w.scene.step(1.0 / 60.0);
    Vec3 p = a->object().position();
    entered |= std::fabs(p.x) < 1.f && std::fabs(p.z) < 4.f;
  }
  EXPECT_TRUE(a->arrived());
  EXPECT_FALSE(entered);
  // Switching the obstacle's object off has to give the ground back at the next step, so the path
  // is straight again.
  wall->object().setActive(false);
  w.scene.step(1.0 / 60.0);
  EXPECT_EQ(w.nav().findPath(Vec3(-8, 0, 0), Vec3(8, 0, 0)).corners.size(), 2u);
}

TEST(Navigation, DestinationOnAnObstacleSnapsToItsEdge) {
  NavWorld w;
  w.box("Tree", Vec3(5, 1, 0), Vec3(1, 2, 1));
  w.bake();
  NavAgent* a = w.agent("Cutter", Vec3(-5, 0, 0));
  ASSERT_TRUE(a->setDestination(Vec3(5, 0, 0)));
  w.runUntilArrived({a}, 20);
  ASSERT_TRUE(a->arrived());
  // The tree's half width of 0.5 and the agent radius put the nearest walkable edge 1.0 from its
  // centre; 0.31 allows for a cell.
  EXPECT_LT(flatDistance(a->object().position(), Vec3(5, 0, 0)), 1.0f + 0.31f);
  // Nothing near enough: the old destination stays.
  EXPECT_FALSE(a->setDestination(Vec3(100, 0, 0)));
  EXPECT_LT(flatDistance(a->destination(), Vec3(5, 0, 0)), 1.31f);
}

// Odd agents start on the left and even ones on the right, and each crosses to the mirrored z, so
// all of them meet around the wall. Agent 0 goes from (10, -6) to (-10, 6).
TEST(Navigation, TwoIdenticalRunsGiveBitIdenticalPositions) {
  auto run = [] {
    NavWorld w;
    w.box("Wall", Vec3(0, 1, 0), Vec3(2, 2, 8));
    w.bake();
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 12; ++i) {
      float z = -6.f + static_cast<float>(i);
      agents.push_back(w.agent("A" + std::to_string(i), Vec3(i % 2 ? -10.f : 10.f, 0, z)));
      agents.back()->setDestination(Vec3(i % 2 ? 10.f : -10.f, 0, -z));
    }
    w.scene.run(4.0);
    // Stopping one agent and removing another midway brings leaving and rejoining the crowd into
    // the comparison.
    agents[3]->setStopped(true);
    agents[5]->object().setActive(false);
    w.scene.run(2.0);
    agents[3]->setStopped(false);
    agents[5]->object().setActive(true);
    w.scene.run(4.0);
    std::vector<float> out;
    for (auto* a : agents) {
      Vec3 p = a->object().position();
      Quat q = a->object().rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return std::make_pair(out, w.scene.placementHash());
  };
  auto first = run(), second = run();
  ASSERT_EQ(first.first.size(), second.first.size());
  // Exact comparison, with no tolerance: the smallest difference in order or rounding between the
  // runs must show.
  for (size_t i = 0; i < first.first.size(); ++i) EXPECT_EQ(first.first[i], second.first[i]) << "value " << i;
  EXPECT_EQ(first.second, second.second);
}

TEST(Navigation, BadSettingsAndSurfaceDataNameWhatIsWrong) {
  {
    NavWorld w;
    SceneObject* o = w.scene.createObject("Settings");
    o->addComponent<NavSettings>()->cellSize = 0.f;
    // Caught by hand and not with EXPECT_THROW, because the message must name both the object and
    // the faulty field.
    try {
      w.bake();
      FAIL() << "bake accepted a cell size of 0";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("'Settings'"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("cellSize"), std::string::npos) << e.what();
    }
  }
  {
    NavWorld w;
    SceneObject* o = w.scene.createObject("Hill");
    auto* s = o->addComponent<NavSurface>();
    s->shape = NavSurface::Shape::Mesh;
    s->vertices = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)};
    // Three vertices allow indices 0 to 2. The 3 is at position 2 of the list, counted from 0, and
    // that is the item the message must name.
    s->triangles = {0, 2, 3};
    try {
      w.bake();
      FAIL() << "bake accepted a vertex index past the end";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("'Hill'"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("item 2"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(navSurfaceShapeFromName("disc"), std::invalid_argument);
  EXPECT_THROW(navObstacleShapeFromName("cone"), std::invalid_argument);
}

TEST(Navigation, SceneWithoutGroundHasNoMeshAndAnswersNone) {
  Scene scene;
  Navigation& nav = scene.system<Navigation>();
  // Called directly for its status: having no ground is an ordinary result and not an error. The
  // later queries answer none, and the agent stays at the origin.
  EXPECT_EQ(nav.bake(), Navigation::BakeStatus::Empty);
  EXPECT_FALSE(nav.hasMesh());
  EXPECT_FALSE(nav.samplePosition(Vec3(0), 100.f).has_value());
  EXPECT_EQ(nav.findPath(Vec3(0), Vec3(1, 0, 0)).status, Navigation::Path::Status::None);
  SceneObject* o = scene.createObject("Walker");
  auto* a = o->addComponent<NavAgent>();
  EXPECT_FALSE(a->setDestination(Vec3(3, 0, 0)));
  scene.run(0.5);
  EXPECT_EQ(o->position(), Vec3(0));
}
