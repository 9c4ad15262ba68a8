// The hero among his own followers, in the kingdom: nine soldiers and the rescued mage come
// after him, keep a little way off and step out of his way, so he walks through the crowd
// at about the speed he walks on open ground; Stop ends the following on the frame it is
// tapped.  The hero is steered with the joystick; the followers are the kingdom's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "building/kingdom_run.h"
#include "combat/guard.h"
#include "enemies/mage.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/rect_transform.h"

namespace {

using ch::Vec3;
const std::string kHud = "Main Camera/HUD";
const std::string kTroops = "Kingdom/Army/Troops/";
const char* kFollowers[] = {"Infantry 1", "Infantry 2", "Infantry 3", "Archer 1", "Archer 2",
                            "Archer 3",   "Cavalry 1",  "Cavalry 2",  "Cavalry 3"};

class Followers : public ::testing::Test {
 protected:
  KingdomRun k{"followers"};
  std::vector<ch::SceneObject*> crowd;  // the nine soldiers and the mage

  void SetUp() override {
    for (const char* key : {"infantrynum", "archernum", "cavalrynum"}) k.store().setInt(key, 3);
    k.store().setInt("tut", 20);
    k.start();
    for (const char* n : kFollowers) crowd.push_back(&k.at(kTroops + n));
    // The mage, just rescued: its camp without the captors, the mage beside the hero.
    k.at("Kingdom/Mage Camp").setActive(true);
    k.at("Kingdom/Mage Camp/Captors").setActive(false);
    ch::SceneObject& m = k.at("Kingdom/Mage Camp/Mage");
    m.getComponent<ch::NavAgent>()->warp(Vec3(3.f, 0.f, -2.f));
    k.frames(1);
    m.getComponent<mage>()->followpl();
    crowd.push_back(&m);
  }
  Guard& soldier(const char* n) { return k.component<Guard>(kTroops + n); }
  void callTheArmy() {
    for (int i = 0; i < 9; ++i) k.tap(kHud + "/Army/Follow/Count/More");
    k.tap(kHud + "/Army/Follow");
    for (const char* n : kFollowers) ASSERT_TRUE(soldier(n).follow) << n;
  }
  Vec3 middleOfTheCrowd() {
    Vec3 sum(0.f);
    for (auto* o : crowd) sum += o->position();
    return sum / static_cast<float>(crowd.size());
  }
  float nearestFollower() {
    float d = 1e9f;
    for (auto* o : crowd) d = std::min(d, ch::distance(o->position(), k.hero().position()));
    return d;
  }
  // The hero walks with the joystick to (x, z); his speed over the walk, units per second.
  float walk(float x, float z, const std::function<void()>& eachFrame = {}) {
    const Vec3 from = k.hero().position();
    const double t0 = k.scene().time();
    EXPECT_TRUE(k.walkTo(x, z, 0.3f, 900, 90.f, eachFrame))
        << "to " << x << ", " << z << "; he is at " << k.hero().position().x << ", " << k.hero().position().z;
    return ch::distance(from, k.hero().position()) / static_cast<float>(k.scene().time() - t0);
  }
};

TEST_F(Followers, TheHeroWalksThroughHisFollowersAtNearlyHisFreeSpeedAndTheyStepAside) {
  const float free = walk(0.f, -4.f);  // open ground, no one following yet
  callTheArmy();
  walk(0.f, 4.f);
  k.idle(240);  // they gather round him, a little way off
  for (auto* o : crowd) EXPECT_LT(ch::distance(o->position(), k.hero().position()), 6.f) << o->name() << " keeps up";
  EXPECT_GT(nearestFollower(), 1.2f) << "none stands on his feet";

  // Straight through the middle of them and on, and back through them again.
  for (int pass = 0; pass < 2; ++pass) {
    const Vec3 here = k.hero().position(), mid = middleOfTheCrowd();
    const Vec3 goal = here + ch::normalized(Vec3(mid.x - here.x, 0.f, mid.z - here.z)) * 8.f;
    int frames = 0, touching = 0;
    const float speed = walk(goal.x, goal.z, [&] {
      ++frames;
      // Touching: closer than his shoulder and theirs.
      for (auto* o : crowd)
        if (ch::distance(o->position(), k.hero().position()) < 0.45f + o->getComponent<ch::NavAgent>()->radius) {
          ++touching;
          break;
        }
    });
    EXPECT_GT(speed, free * 0.9f) << "pass " << pass << ": " << speed << " u/s against " << free << " on open ground";
    EXPECT_LT(touching, frames / 4) << "pass " << pass << ": they step aside (" << touching << " of " << frames << " frames)";
    k.idle(240);
    EXPECT_GT(nearestFollower(), 1.2f) << "pass " << pass << ": and keep a little way off when he stops";
  }
}

TEST_F(Followers, StopEndsTheFollowingOnTheFrameItIsTappedAndFreesHimAtOnce) {
  const float free = walk(0.f, -4.f);
  callTheArmy();
  walk(0.f, 4.f);
  k.idle(240);
  // The tap, frame by frame: the frame the order is taken every soldier stands.
  auto* rt = k.at(kHud + "/Army/Stop").getComponent<ch::RectTransform>();
  const ch::ScreenRect r = rt->screenRect();
  const std::string at = "[" + std::to_string(r.x + r.width / 2) + ", " + std::to_string(r.y + r.height / 2) + "]";
  const uint64_t f = k.scene().frameCount() + 1;
  k.pointer("[{\"frame\": " + std::to_string(f) + ", \"down\": " + at + "}, {\"frame\": " + std::to_string(f + 2) +
            ", \"up\": true}]");
  bool stopped = false;
  for (int i = 0; i < 6 && !stopped; ++i) {
    k.frame();
    stopped = !soldier(kFollowers[0]).follow;
  }
  ASSERT_TRUE(stopped) << "the Stop button took the tap";
  std::vector<Vec3> left;
  for (const char* n : kFollowers) {
    EXPECT_FALSE(soldier(n).follow) << n;
    EXPECT_TRUE(soldier(n).agent->isStopped()) << n << " stands on that very frame";
    left.push_back(soldier(n).object().position());
  }
  k.idle(30);
  for (size_t i = 0; i < left.size(); ++i)
    EXPECT_LT(ch::distance(soldier(kFollowers[i]).object().position(), left[i]), 0.05f) << kFollowers[i] << " stays put";

  // He walks off straight through where they stand, at once and at his own speed; they stay,
  // stepping aside at most.
  const Vec3 here = k.hero().position(), mid = middleOfTheCrowd();
  const Vec3 goal = here + ch::normalized(Vec3(mid.x - here.x, 0.f, mid.z - here.z)) * 8.f;
  EXPECT_GT(walk(goal.x, goal.z), free * 0.9f);
  k.idle(120);
  for (size_t i = 0; i < left.size(); ++i) {
    EXPECT_LT(ch::distance(soldier(kFollowers[i]).object().position(), left[i]), 2.f) << kFollowers[i];
    EXPECT_FALSE(soldier(kFollowers[i]).steppingAside()) << kFollowers[i] << " stands again once he is by";
    EXPECT_LT(glm::length(soldier(kFollowers[i]).agent->velocity()), 0.05f) << kFollowers[i] << " does not walk after him";
  }
}

}  // namespace
