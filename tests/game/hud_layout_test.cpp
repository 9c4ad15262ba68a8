// The kingdom's HUD laid out on landscape and upright screens, in the states that show the
// most of it (every button won, the panels opened by taps, the health bar up): every
// button, bar, panel and text must lie on the screen, read at a legible size, and stay clear
// of every other one.  A child may lie over its own parent (a label on its button, a row in
// its panel), and a cover laid over part of its own panel (a locked army section) hides
// what it covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "building/kingdom_run.h"
#include "platform/core/component_cast.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"

namespace {

const std::string kHud = "Main Camera/HUD";
// The smallest text, in pixels, that still reads on a phone held at arm's length.
constexpr float kMinTextPixels = 13.f;
// Rounding slack, in pixels.
constexpr float kSlack = 0.5f;

struct Size {
  int w, h;
};

std::string sizeName(const Size& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

std::string describe(const ch::ScreenRect& r) {
  std::ostringstream o;
  o << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
  return o.str();
}

bool isAncestor(const ch::SceneObject& a, const ch::SceneObject& b) {
  for (const ch::SceneObject* p = b.parent(); p; p = p->parent())
    if (p == &a) return true;
  return false;
}

bool inside(const ch::ScreenRect& inner, const ch::ScreenRect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool overlap(const ch::ScreenRect& a, const ch::ScreenRect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

// One element the player reads or taps: an object with a button, a slider that can be
// dragged, a hit-testable graphic or a text, at the place it first draws.
struct Checked {
  const ch::SceneObject* object;
  ch::ScreenRect rect;
  size_t order;
  bool cover;  // hit-testable graphic: takes the taps of what lies under it
};

// What is wrong with the HUD as laid out now, one line per fault; empty when nothing is.
std::vector<std::string> layoutFaults(ch::Scene& scene) {
  std::vector<std::string> faults;
  const ch::SceneObject* hud = scene.findPath(kHud);
  if (!hud) return {"no HUD at " + kHud};
  const ch::ScreenRect screen{0.f, 0.f, static_cast<float>(scene.screenWidth), static_cast<float>(scene.screenHeight)};
  const auto elements = scene.system<ch::UiSystem>().elements();
  std::vector<Checked> checked;
  for (size_t i = 0; i < elements.size(); ++i) {
    const auto& e = elements[i];
    if (!isAncestor(*hud, *e.object)) continue;
    const std::string path = e.object->path();
    if (e.graphic && e.graphic->visible()) {
      if (!inside(e.rect, screen)) faults.push_back(path + " lies off the screen: " + describe(e.rect));
      if (auto* t = ch::componentCast<const ch::TextLabel>(e.graphic); t && !t->text.empty()) {
        const float px = static_cast<float>(t->fontSize) * e.scale.y;
        if (px < kMinTextPixels) faults.push_back(path + " text \"" + t->text + "\" is " + std::to_string(px) + " px high");
      }
    }
    const bool text = [&] {
      auto* t = ch::componentCast<const ch::TextLabel>(e.graphic);
      return t && t->visible() && !t->text.empty();
    }();
    const auto* button = e.object->getComponent<ch::Button>();
    const auto* slider = e.object->getComponent<ch::Slider>();
    const bool tappable = e.graphic && e.graphic->hitTestable();
    // A bar the player cannot drag is read through its text, which is checked on its own.
    const bool control =
        (button && button->isActiveAndEnabled()) || (slider && slider->isActiveAndEnabled() && slider->interactable);
    if (!text && !tappable && !control) continue;
    bool known = false;
    for (auto& c : checked)
      if (c.object == e.object) {
        c.cover = c.cover || tappable;
        known = true;
      }
    if (!known) checked.push_back({e.object, e.rect, i, tappable});
  }
  // A cover over part of its own panel (drawn later, lying over a sibling's contents) hides
  // what lies wholly under it.
  std::vector<bool> hidden(checked.size(), false);
  for (size_t i = 0; i < checked.size(); ++i)
    for (const auto& c : checked)
      if (c.cover && c.order > checked[i].order && c.object->parent() && isAncestor(*c.object->parent(), *checked[i].object) &&
          !isAncestor(*c.object, *checked[i].object) && c.object != checked[i].object && inside(checked[i].rect, c.rect))
        hidden[i] = true;
  for (size_t i = 0; i < checked.size(); ++i)
    for (size_t j = i + 1; j < checked.size(); ++j) {
      const auto& a = checked[i];
      const auto& b = checked[j];
      if (hidden[i] || hidden[j] || isAncestor(*a.object, *b.object) || isAncestor(*b.object, *a.object)) continue;
      if (overlap(a.rect, b.rect))
        faults.push_back(a.object->path() + " " + describe(a.rect) + " overlaps " + b.object->path() + " " + describe(b.rect));
    }
  return faults;
}

// A way into the kingdom: what the save holds at start, what the player does, and what must
// show then (so the taps are known to have reached what they meant to).
struct State {
  std::string name;
  std::vector<std::pair<std::string, int>> saved;
  std::function<void(KingdomRun&)> play;
  std::vector<std::string> shown;
};

// The saved progress of a kingdom that has won everything the HUD can show: the smithy, the
// horse, the mage and both spells, troops to follow the hero, the later army kinds open, the
// tutorial over (its info button shown).
const std::vector<std::pair<std::string, int>> kEverything = {
    {"plup", 1}, {"horse", 1},   {"mage", 1},   {"zone", 6},   {"guardnum", 1},    {"coin", 500},    {"wood", 120}, {"rock", 90},
    {"fish", 7}, {"xplevel", 5}, {"axeupg", 1}, {"bowupg", 1}, {"infantrynum", 2}, {"archernum", 1}, {"tut", 20},
};
const std::vector<std::string> kEverythingShown = {"/Spells/Spell 1",
                                                   "/Spells/Spell 2",
                                                   "/Upgrade/Upgrade Access/Button",
                                                   "/Upgrade/Weapons/Axe Set",
                                                   "/Upgrade/Weapons/Bow Set",
                                                   "/Mount",
                                                   "/Army/Follow",
                                                   "/Info/Button"};

void showHealthBar(KingdomRun& k) {
  // As when the hero is hurt, or loses health outside the kingdom.
  k.at(kHud + "/Health Bar").setActive(true);
  k.idle(1);
}

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<State> states() {
  return {
      {"a new game", {}, [](KingdomRun&) {}, {"/Army/Open", "/Experience/XP Bar"}},
      {"a new game with the army panel open",
       {},
       [](KingdomRun& k) { k.tap(kHud + "/Army/Open"); },
       {"/Army/Panel/Infantry/Lock"}},
      {"everything won, the hero hurt", kEverything, showHealthBar, plus(kEverythingShown, {"/Health Bar"})},
      {"everything won, the army panel open",
       kEverything,
       [](KingdomRun& k) {
         showHealthBar(k);
         k.tap(kHud + "/Army/Open");
       },
       {"/Army/Panel", "/Health Bar"}},
      {"everything won, the smithy open",
       kEverything,
       [](KingdomRun& k) {
         showHealthBar(k);
         k.tap(kHud + "/Upgrade/Upgrade Access/Button");
       },
       {"/Upgrade/Upgrade Access/Upgrade Panel", "/Health Bar"}},
      {"everything won, mounted, the troops following",
       kEverything,
       [](KingdomRun& k) {
         k.tap(kHud + "/Mount");
         k.tap(kHud + "/Army/Follow");
       },
       {"/Dismount", "/Army/Stop"}},
  };
}

class HudLayout : public ::testing::TestWithParam<Size> {};

TEST_P(HudLayout, EveryButtonBarAndTextLiesOnScreenClearOfTheOthers) {
  const Size size = GetParam();
  for (const State& st : states()) {
    SCOPED_TRACE(st.name + " at " + sizeName(size));
    KingdomRun k("hud-layout-" + sizeName(size));
    for (const auto& [key, value] : st.saved) k.store().setInt(key, value);
    k.load();
    k.scene().screenWidth = size.w;
    k.scene().screenHeight = size.h;
    k.idle(2);
    st.play(k);
    for (const auto& path : st.shown) ASSERT_TRUE(k.at(kHud + path).activeInHierarchy()) << path;
    const auto faults = layoutFaults(k.scene());
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(Size{1280, 720}, Size{720, 1280}, Size{2340, 1080}, Size{1080, 2340}),
                         [](const ::testing::TestParamInfo<Size>& i) { return "w" + sizeName(i.param); });

}  // namespace
