// Every number and every list a designer can set on a component carries a rule, so a bad
// editor value stops the load instead of breaking play later; the values a component is made
// with keep those rules; and a value set in code that breaks them is refused on activation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/guard.h"
#include "platform/core/component_registry.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "support/scenario.h"

namespace {

TEST(FieldRuleCoverage, EveryNumberAndListOfEveryComponentHasARule) {
  auto rt = ch::test::makeRuntime();
  std::string missing;
  for (const std::string& name : rt->types().names()) {
    const ch::ComponentType* t = rt->types().find(name);
    for (const ch::FieldInfo& f : t->fields) {
      if (f.holdsNumbers && f.numberRules == 0) missing += "\n  " + name + "." + f.name + " (" + f.typeName + "): no number rule";
      if (f.isList && f.countRules == 0) missing += "\n  " + name + "." + f.name + " (" + f.typeName + "): no count rule";
    }
  }
  EXPECT_TRUE(missing.empty()) << "fields without rules:" << missing;
}

TEST(FieldRuleCoverage, TheValuesAComponentIsMadeWithKeepItsRules) {
  auto rt = ch::test::makeRuntime();
  std::string broken;
  for (const std::string& name : rt->types().names()) {
    const ch::ComponentType* t = rt->types().find(name);
    std::unique_ptr<ch::Component> c = t->create();
    for (const ch::FieldInfo& f : t->fields) {
      if (!f.check) continue;
      try {
        f.check(*c);
      } catch (const std::exception& e) {
        broken += "\n  " + name + "." + f.name + ": " + e.what();
      }
    }
  }
  EXPECT_TRUE(broken.empty()) << "defaults that break their own rules:" << broken;
}

TEST(FieldRulesInCode, AValueSetInCodeThatBreaksARuleIsRefusedOnActivation) {
  ch::test::Scenario s;
  ch::SceneObject& o = *s.scene().createObject("Guard");
  o.setActive(false);
  auto& g = *o.addComponent<Guard>();
  g.hp = -5.f;
  try {
    o.setActive(true);
    FAIL() << "activated with hp -5";
  } catch (const std::invalid_argument& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find("Guard.hp"), std::string::npos) << msg;
    EXPECT_NE(msg.find("'Guard'"), std::string::npos) << msg;
  }
  EXPECT_FALSE(g.isActiveAndEnabled());
  g.hp = 40.f;
  o.setActive(false);
  o.setActive(true);
  EXPECT_TRUE(g.isActiveAndEnabled());
}

}  // namespace
