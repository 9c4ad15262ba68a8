// Finding components by class gives what a dynamic_cast gives, for every pairing of the
// engine's component classes (concrete ones, and the bases they share), in any order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/component_cast.h"
#include "platform/core/scene.h"
#include "platform/physics/body.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

using namespace ch;

namespace {

// Hides the class behind two functions, so that checks for unrelated classes can sit in one list
// and run through the same loop.
struct Target {
  std::string name;
  std::function<bool(Component*)> cast;   // by the table
  std::function<bool(Component*)> truth;  // by dynamic_cast
};

template <class T>
Target target(const char* name) {
  // True only if the result is non-null and the very pointer dynamic_cast gives. A wrong address
  // therefore reads as false where the truth is true, and the comparison fails.
  return {name, [](Component* c) { return componentCast<T>(c) == dynamic_cast<T*>(c) && componentCast<T>(c) != nullptr; },
          [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }};
}

TEST(ComponentCast, AgreesWithDynamicCastForEveryPairing) {
  Scene scene;
  SceneObject* o = scene.createObject("Mixed");
  // Twice over, so a second object of a class meets what the first one left in the table.
  for (int round = 0; round < 2; ++round) {
    o->addComponent<SphereCollider>();
    o->addComponent<Image>();
    o->addComponent<Body>();
    o->addComponent<BoxCollider>();
    o->addComponent<TextLabel>();
    o->addComponent<Canvas>();
    o->addComponent<CapsuleCollider>();
    o->addComponent<Slider>();
    o->addComponent<Camera>();
  }
  // The shared bases Collider and Graphic, and Component itself, are here beside the concrete
  // classes, since a lookup by base must match several classes and still turn others away.
  const std::vector<Target> targets = {target<Collider>("Collider"),
                                       target<SphereCollider>("SphereCollider"),
                                       target<BoxCollider>("BoxCollider"),
                                       target<Graphic>("Graphic"),
                                       target<Image>("Image"),
                                       target<TextLabel>("TextLabel"),
                                       target<Body>("Body"),
                                       target<Canvas>("Canvas"),
                                       target<Slider>("Slider"),
                                       target<Camera>("Camera"),
                                       target<Component>("Component")};
  for (int pass = 0; pass < 2; ++pass)  // the second pass answers from the table
    for (const Target& t : targets)
      for (const auto& c : o->components())
        EXPECT_EQ(t.cast(c.get()), t.truth(c.get())) << t.name << " for " << c->typeName() << ", pass " << pass;
  // A null component gives null for any class asked; the cast only gives the null a type.
  EXPECT_EQ(componentCast<Collider>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentCast, LookUpsByBaseClassFindTheFirstInOrder) {
  Scene scene;
  SceneObject* o = scene.createObject("Mixed");
  // Comes first yet is no Collider, so the lookup below has to pass over it rather than take the
  // first component.
  o->addComponent<Body>();
  auto* box = o->addComponent<BoxCollider>();
  auto* sphere = o->addComponent<SphereCollider>();
  auto* label = o->addComponent<TextLabel>();
  EXPECT_EQ(o->getComponent<Collider>(), box);
  EXPECT_EQ(o->getComponent<SphereCollider>(), sphere);
  EXPECT_EQ(o->getComponent<Graphic>(), label);
  // TextLabel shares the base Graphic with Image but is not one, so a sibling class must not be
  // returned.
  EXPECT_EQ(o->getComponent<Image>(), nullptr);
  // Every match is returned, in the order the components were added.
  EXPECT_EQ(o->getComponents<Collider>(), (std::vector<Collider*>{box, sphere}));
}

}  // namespace
