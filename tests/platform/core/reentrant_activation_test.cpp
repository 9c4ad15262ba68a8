// Handlers that switch objects on and off while the scene is still telling others about an
// earlier switch: every component must end in the object's final state, told exactly once
// per change, and no component may be told about a state its object has already left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"

namespace {

std::vector<std::string> g_told;

class Hook : public ch::Component {
  CH_COMPONENT(Hook)
 public:
  std::string label;
  std::function<void()> onOn, onOff;
  void onActivation() override {
    g_told.push_back(label + "+");
    if (auto f = std::exchange(onOn, nullptr)) f();
  }
  void onDeactivation() override {
    g_told.push_back(label + "-");
    if (auto f = std::exchange(onOff, nullptr)) f();
  }
};
CH_REGISTER_COMPONENT(Hook) {}

class ReentrantActivation : public ::testing::Test {
 protected:
  void SetUp() override { g_told.clear(); }
  ch::Scene scene{3};
  Hook* hook(ch::SceneObject* o, const std::string& label) {
    auto* h = o->addComponent<Hook>();
    h->label = label;
    return h;
  }
  // Each component's notifications alternate on, off, on... and its last one matches `on`.
  static void expectConsistent(const std::string& label, bool on) {
    std::string last;
    for (const std::string& t : g_told) {
      if (t.rfind(label, 0) != 0 || t.size() != label.size() + 1) continue;
      EXPECT_NE(t, last) << label << " told twice in a row: " << ::testing::PrintToString(g_told);
      last = t;
    }
    EXPECT_EQ(last, label + (on ? "+" : "-")) << ::testing::PrintToString(g_told);
  }
};

TEST_F(ReentrantActivation, AnActivationHandlerSwitchingItsObjectOffLeavesEverythingOff) {
  ch::SceneObject* p = scene.createObject("P");
  ch::SceneObject* c = scene.createObject("C", p);
  p->setActive(false);
  g_told.clear();
  hook(p, "a")->onOn = [p] { p->setActive(false); };
  hook(p, "b");
  hook(c, "child");
  p->setActive(true);
  EXPECT_FALSE(p->activeInHierarchy());
  EXPECT_FALSE(c->activeInHierarchy());
  // Only "a" was ever told on, and then off; neither "b" nor the child woke under an inactive parent.
  EXPECT_EQ(g_told, (std::vector<std::string>{"a+", "a-"}));
  for (auto* h : {p->getComponents<Hook>()[0], p->getComponents<Hook>()[1], c->getComponent<Hook>()})
    EXPECT_FALSE(h->isActiveAndEnabled()) << h->label;
}

TEST_F(ReentrantActivation, ADeactivationHandlerSwitchingItsObjectBackOnLeavesEverythingOn) {
  ch::SceneObject* p = scene.createObject("P");
  ch::SceneObject* c = scene.createObject("C", p);
  hook(p, "a")->onOff = [p] { p->setActive(true); };
  hook(p, "b");
  hook(c, "child");
  g_told.clear();
  p->setActive(false);
  EXPECT_TRUE(p->activeInHierarchy());
  EXPECT_TRUE(c->activeInHierarchy());
  expectConsistent("a", true);
  // "b" and the child never saw the short-lived switch-off: nothing was taken from them.
  EXPECT_EQ(g_told, (std::vector<std::string>{"a-", "a+"}));
  for (auto* h : {p->getComponents<Hook>()[1], c->getComponent<Hook>()}) EXPECT_TRUE(h->isActiveAndEnabled()) << h->label;
  scene.step(1.0 / 60);
}

TEST_F(ReentrantActivation, AChildHandlerSwitchingTheParentOffStopsTheParentsWalk) {
  ch::SceneObject* p = scene.createObject("P");
  ch::SceneObject* c1 = scene.createObject("C1", p);
  ch::SceneObject* c2 = scene.createObject("C2", p);
  p->setActive(false);
  hook(p, "p");
  hook(c1, "c1")->onOn = [p] { p->setActive(false); };
  hook(c2, "c2");
  g_told.clear();
  p->setActive(true);
  EXPECT_FALSE(c2->activeInHierarchy());
  expectConsistent("p", false);
  expectConsistent("c1", false);
  for (const std::string& t : g_told) EXPECT_NE(t, "c2+") << "the second child woke under a parent already off";
}

TEST_F(ReentrantActivation, TheMainCameraFollowsActivationTagsAndRemoval) {
  ch::SceneObject* first = scene.createObject("First");
  auto* a = first->addComponent<ch::Camera>();
  ch::SceneObject* second = scene.createObject("Second");
  auto* b = second->addComponent<ch::Camera>();
  EXPECT_EQ(scene.mainCamera(), nullptr) << "no camera is tagged yet";
  second->setTag("MainCamera");
  EXPECT_EQ(scene.mainCamera(), b);
  first->setTag("MainCamera");
  EXPECT_EQ(scene.mainCamera(), a) << "the one active first wins";
  first->setActive(false);
  EXPECT_EQ(scene.mainCamera(), b);
  first->setActive(true);
  EXPECT_EQ(scene.mainCamera(), b) << "a camera switched on again comes after the others";
  b->setEnabled(false);
  EXPECT_EQ(scene.mainCamera(), a);
  scene.destroyObject(*first);
  EXPECT_EQ(scene.mainCamera(), nullptr);
  b->setEnabled(true);
  EXPECT_EQ(scene.mainCamera(), b);
}

}  // namespace
