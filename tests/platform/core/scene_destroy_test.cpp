// Destroying an object takes its whole subtree out of the scene; its components hear
// onDeactivation first, and delayed calls and sequences aimed at them are dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"

namespace {

// Log shared by the probes of all tests here. Nothing empties it between tests, so a test that
// reads it clears it first.
std::vector<std::string> g_events;

class DestroyProbe : public ch::Component {
  CH_COMPONENT(DestroyProbe)
 public:
  DestroyProbe() { ++alive; }
  ~DestroyProbe() override { --alive; }
  void onDeactivation() override { g_events.push_back("off " + object().name()); }
  void frameStep() override { g_events.push_back("frame " + object().name()); }
  void ring() { g_events.push_back("ring " + object().name()); }
  // Never finishes by itself, so its ticks end only when the scene drops the sequence. The wait
  // comes before the push, so no tick is logged until a wait is over.
  ch::Sequence ticking() {
    for (;;) {
      co_await ch::nextFrame();
      g_events.push_back("tick " + object().name());
    }
  }
  // Constructions minus destructions over all scenes. It tells an object that has merely left the
  // scene from one whose component memory is freed.
  static inline int alive = 0;
};

CH_REGISTER_COMPONENT(DestroyProbe) {
  // These strings are the names that invoke and startSequence are given in the tests.
  t.method("ring", &DestroyProbe::ring);
  t.sequence("ticking", &DestroyProbe::ticking);
}

// Holds others the ways components do: editor references as plain pointers (one, a list, a
// component) and a handle; may remove an object, itself included, from its own frame step.
class Holder : public ch::Component {
  CH_COMPONENT(Holder)
 public:
  ch::SceneObject* one = nullptr;
  std::vector<ch::SceneObject*> many;
  DestroyProbe* probe = nullptr;
  ch::Handle<DestroyProbe> remembered;
  ch::SceneObject* removeInFrame = nullptr;
  // Takes the length of the object's name, read after the removal: 4 for "Self". The read itself
  // is the point, since it touches the object once it has been removed.
  int framesAfterRemoval = 0;
  void frameStep() override {
    // The request is cleared before the removal is made, so a later frame step does not repeat it
    // with an old address.
    if (ch::SceneObject* o = std::exchange(removeInFrame, nullptr)) {
      scene().destroyObject(*o);
      // Still this component's own memory, whatever it removed.
      framesAfterRemoval = static_cast<int>(object().name().size());
    }
  }
};

CH_REGISTER_COMPONENT(Holder) {
  t.field("one", &Holder::one);
  t.field("many", &Holder::many);
  t.field("probe", &Holder::probe);
  t.field("remembered", &Holder::remembered);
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
  // Due after 0.1 s, while only one step of 1/60 s runs before the removal. The call is therefore
  // still pending when Gone is destroyed, and the 0.5 s run below goes well past its due time.
  g->invoke("ring", 0.1f);
  g->startSequence("ticking");
  scene.step(1.0 / 60.0);
  ASSERT_EQ(DestroyProbe::alive, 3);

  g_events.clear();
  scene.destroyObject(*gone);
  // Child carries no probe, so it logs nothing, but the removal still passes through it to
  // Grandchild. The parent is heard before its descendant.
  EXPECT_EQ(g_events, (std::vector<std::string>{"off Gone", "off Grandchild"}));
  EXPECT_EQ(DestroyProbe::alive, 1);
  // Four objects less Gone, Child and Grandchild leave one.
  EXPECT_EQ(scene.objectCount(), 1u);
  ASSERT_EQ(scene.roots().size(), 1u);
  EXPECT_EQ(scene.roots()[0], keep);
  EXPECT_EQ(scene.findPath("Gone"), nullptr);

  g_events.clear();
  scene.run(0.5);
  for (const auto& e : g_events) EXPECT_EQ(e, "frame Keep") << "nothing of the destroyed subtree runs";
  // Without this the loop above would also pass on an empty log. Keep's frames prove that the
  // scene really ran.
  EXPECT_FALSE(g_events.empty());
}

TEST(SceneDestroy, DestroyingAChildLeavesItsParent) {
  ch::Scene scene;
  ch::SceneObject* parent = scene.createObject("Parent");
  ch::SceneObject* a = scene.createObject("A", parent);
  scene.createObject("B", parent);
  scene.destroyObject(*a);
  ASSERT_EQ(parent->childCount(), 1);
  // B was the second child and moves up to index 0, so child indices are not stable across a
  // removal.
  EXPECT_EQ(parent->child(0)->name(), "B");
  EXPECT_EQ(scene.objectCount(), 2u);
  ch::Scene other;
  // A scene destroys only its own objects; one that belongs to another scene is refused with an
  // exception.
  EXPECT_THROW(other.destroyObject(*parent), std::invalid_argument);
}

TEST(SceneDestroy, HandlesReadEmptyAndPlainReferencesIntoTheSubtreeAreForgotten) {
  ch::Scene scene;
  ch::SceneObject* gone = scene.createObject("Gone");
  ch::SceneObject* part = scene.createObject("Part", gone);
  ch::SceneObject* keep = scene.createObject("Keep");
  // The holder sits on Keep, outside the destroyed subtree, so it survives to have its references
  // checked.
  auto* h = keep->addComponent<Holder>();
  auto* partProbe = part->addComponent<DestroyProbe>();
  auto* keptProbe = keep->addComponent<DestroyProbe>();
  h->one = part;
  // One survivor is mixed with two objects of the subtree. Only the two doomed entries turn null,
  // and the length stays 3, so indices into the list keep their meaning.
  h->many = {keep, gone, part};
  h->probe = partProbe;
  h->remembered = partProbe;
  ch::Handle<DestroyProbe> kept = keptProbe;
  ch::ObjectHandle toGone = gone;
  ASSERT_EQ(h->remembered, partProbe);
  ASSERT_EQ(toGone, gone);

  scene.destroyObject(*gone);
  EXPECT_FALSE(toGone);
  EXPECT_FALSE(h->remembered);
  // A handle emptied by destruction still counts as assigned, which tells it apart from one that
  // was never set.
  EXPECT_TRUE(h->remembered.assigned()) << "set once, and now empty";
  EXPECT_EQ(h->one, nullptr);
  EXPECT_EQ(h->probe, nullptr);
  EXPECT_EQ(h->many, (std::vector<ch::SceneObject*>{keep, nullptr, nullptr})) << "a list keeps its places";
  EXPECT_EQ(kept, keptProbe) << "handles to what stays still lead there";
  EXPECT_EQ(ch::Handle<Holder>(h).get(), h);
  EXPECT_EQ(ch::Handle<Holder>(nullptr).get(), nullptr);
}

// Steps after the removal, in the same frame, may still hold the object's address from earlier.
class LatePoker : public ch::Component {
  CH_COMPONENT(LatePoker)
 public:
  ch::SceneObject* target = nullptr;
  bool stayedOff = false, refusedChild = false, refusedComponent = false;
  int aliveDuring = 0;
  void frameStep() override {
    if (!target) return;
    // Taken once and cleared, so the poking happens in a single frame and the address is not used
    // after the memory is freed.
    ch::SceneObject* t = std::exchange(target, nullptr);
    aliveDuring = DestroyProbe::alive;
    // Activating a removed object must have no effect: it stays inactive and still reports itself
    // as removed.
    t->setActive(true);
    stayedOff = !t->activeInHierarchy() && t->removed();
    ch::SceneObject* child = scene().createObject("Child");
    try {
      // The new child is made as a root first. When the removed parent refuses it, it stays in the
      // scene, which is why the test below counts two objects.
      child->setParent(t);
    } catch (const std::logic_error&) {
      refusedChild = true;
    }
    try {
      t->addComponent<DestroyProbe>();
    } catch (const std::logic_error&) {
      refusedComponent = true;
    }
  }
};
CH_REGISTER_COMPONENT(LatePoker) {}

TEST(SceneDestroy, DuringAFrameTheMemoryLastsUntilTheFrameEndsAndCannotComeBack) {
  ch::Scene scene;
  ch::SceneObject* self = scene.createObject("Self");
  // Other is created after Self, and the checks rely on its components stepping after Self's
  // holder has made the removal.
  ch::SceneObject* other = scene.createObject("Other");
  auto* h = self->addComponent<Holder>();
  self->addComponent<DestroyProbe>();
  auto* again = other->addComponent<Holder>();
  auto* poker = other->addComponent<LatePoker>();
  h->removeInFrame = self;      // a component removing its own object from its frame step
  again->removeInFrame = self;  // and a later step asking again for what is already gone
  poker->target = self;
  const int before = DestroyProbe::alive;
  scene.step(1.0 / 60.0);
  EXPECT_EQ(poker->aliveDuring, before) << "still memory for the rest of the frame";
  EXPECT_TRUE(poker->stayedOff);
  EXPECT_TRUE(poker->refusedChild);
  EXPECT_TRUE(poker->refusedComponent);
  EXPECT_EQ(scene.findPath("Self"), nullptr);
  // Self carries the only probe in this scene, and the poker's attempt to add another is refused,
  // so the count falls by exactly one.
  EXPECT_EQ(DestroyProbe::alive, before - 1) << "freed once the frame is over";
  EXPECT_EQ(scene.objectCount(), 2u) << "Other, and the child the poker made";
  scene.run(0.2);  // nothing of it is stepped or freed twice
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
  // Giving the default tag takes the object out of the index. With C gone from it, destroying Camp
  // later is enough to empty the list.
  c->setTag("Untagged");
  EXPECT_EQ(scene.objectsTagged("Enemy"), (std::vector<ch::SceneObject*>{a, b}));
  EXPECT_TRUE(scene.objectsTagged("Untagged").empty()) << "the untagged many are not indexed";
  camp->setActive(false);
  EXPECT_EQ(scene.objectsTagged("Enemy").size(), 2u) << "inactive objects stay listed";
  // Unlike objectsTagged, findWithTag leaves out inactive objects. A and B are inactive here only
  // through their parent.
  EXPECT_TRUE(scene.findWithTag("Enemy").empty());
  scene.destroyObject(*camp);
  EXPECT_TRUE(scene.objectsTagged("Enemy").empty()) << "no pointer to a destroyed object is left";
  EXPECT_TRUE(scene.objectsTagged("Nobody").empty());
}

}  // namespace
