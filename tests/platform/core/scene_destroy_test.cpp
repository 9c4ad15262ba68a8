// Destroying an object takes its whole subtree out of the scene; its components hear
// onDeactivation first, and delayed calls and sequences aimed at them are dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/scene.h"

namespace {

std::vector<std::string> g_events;

class DestroyProbe : public ch::Component {
  CH_COMPONENT(DestroyProbe)
 public:
  DestroyProbe() { ++alive; }
  ~DestroyProbe() override { --alive; }
  void onDeactivation() override { g_events.push_back("off " + object().name()); }
  void frameStep() override { g_events.push_back("frame " + object().name()); }
  void ring() { g_events.push_back("ring " + object().name()); }
  ch::Sequence ticking() {
    for (;;) {
      co_await ch::nextFrame();
      g_events.push_back("tick " + object().name());
    }
  }
  static inline int alive = 0;
};

CH_REGISTER_COMPONENT(DestroyProbe) {
  t.method("ring", &DestroyProbe::ring);
  t.sequence("ticking", &DestroyProbe::ticking);
}

TEST(SceneDestroy, RemovesTheSubtreeAndEverythingAimedAtIt) {
  ch::Scene scene;
  ch::SceneObject* keep = scene.createObject("Keep");
  ch::SceneObject* gone = scene.createObject("Gone");
  ch::SceneObject* child = scene.createObject("Child", gone);
  ch::SceneObject* grandchild = scene.createObject("Grandchild", child);
  keep->addComponent<DestroyProbe>();
  auto* g = gone->addComponent<DestroyProbe>();
  grandchild->addComponent<DestroyProbe>();
  g->invoke("ring", 0.1f);
  g->startSequence("ticking");
  scene.step(1.0 / 60.0);
  ASSERT_EQ(DestroyProbe::alive, 3);

  g_events.clear();
  scene.destroyObject(*gone);
  EXPECT_EQ(g_events, (std::vector<std::string>{"off Gone", "off Grandchild"}));
  EXPECT_EQ(DestroyProbe::alive, 1);
  EXPECT_EQ(scene.objectCount(), 1u);
  ASSERT_EQ(scene.roots().size(), 1u);
  EXPECT_EQ(scene.roots()[0], keep);
  EXPECT_EQ(scene.findPath("Gone"), nullptr);

  g_events.clear();
  scene.run(0.5);
  for (const auto& e : g_events) EXPECT_EQ(e, "frame Keep") << "nothing of the destroyed subtree runs";
  EXPECT_FALSE(g_events.empty());
}

TEST(SceneDestroy, DestroyingAChildLeavesItsParent) {
  ch::Scene scene;
  ch::SceneObject* parent = scene.createObject("Parent");
  ch::SceneObject* a = scene.createObject("A", parent);
  scene.createObject("B", parent);
  scene.destroyObject(*a);
  ASSERT_EQ(parent->childCount(), 1);
  EXPECT_EQ(parent->child(0)->name(), "B");
  EXPECT_EQ(scene.objectCount(), 2u);
  ch::Scene other;
  EXPECT_THROW(other.destroyObject(*parent), std::invalid_argument);
}

// The tag index answers as a walk of the scene would, through retagging and destruction.
TEST(SceneDestroy, TheTagIndexFollowsRetaggingAndDestruction) {
  ch::Scene scene;
  scene.declareTag("Enemy");
  ch::SceneObject* camp = scene.createObject("Camp");
  ch::SceneObject* a = scene.createObject("A", camp);
  ch::SceneObject* b = scene.createObject("B", camp);
  ch::SceneObject* c = scene.createObject("C");
  for (ch::SceneObject* o : {a, b, c}) o->setTag("Enemy");
  b->setTag("Enemy");  // twice: still listed once
  EXPECT_EQ(scene.objectsTagged("Enemy"), (std::vector<ch::SceneObject*>{a, b, c}));
  c->setTag("Untagged");
  EXPECT_EQ(scene.objectsTagged("Enemy"), (std::vector<ch::SceneObject*>{a, b}));
  EXPECT_TRUE(scene.objectsTagged("Untagged").empty()) << "the untagged many are not indexed";
  camp->setActive(false);
  EXPECT_EQ(scene.objectsTagged("Enemy").size(), 2u) << "inactive objects stay listed";
  EXPECT_TRUE(scene.findWithTag("Enemy").empty());
  scene.destroyObject(*camp);
  EXPECT_TRUE(scene.objectsTagged("Enemy").empty()) << "no pointer to a destroyed object is left";
  EXPECT_TRUE(scene.objectsTagged("Nobody").empty());
}

}  // namespace
