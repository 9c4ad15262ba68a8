// The experience count-up on the kingdom's HUD: one point per frame, level-ups at a full bar
// with the next level 15 % dearer in single precision, and grants that overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

#include "building/kingdom_run.h"
#include "platform/ui/draw_item.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "progression/playerui.h"

namespace {

struct Grant {
  const char* name;
  int startXP, startRequired, grant;
  int endXP, endRequired, endLevel, countingFrames;
};

class Experience : public ::testing::TestWithParam<Grant> {};

TEST_P(Experience, CountsOnePointPerFrameAndLevelsUp) {
  const Grant g = GetParam();
  KingdomRun k(std::string("xp-") + g.name);
  k.store().setInt("currentXP", g.startXP);
  k.store().setInt("Xprequired", g.startRequired);
  k.start();
  auto& ui = k.component<playerUI>("Main Camera/HUD");
  ui.xpadder = g.grant;
  ui.addxp();
  int frames = 0;
  while (ui.counting() && frames < 10000) {
    k.frame();
    ++frames;
  }
  EXPECT_EQ(k.store().getInt("currentXP", -1), g.endXP);
  EXPECT_EQ(k.store().getInt("Xprequired", -1), g.endRequired);
  EXPECT_EQ(k.store().getInt("xplevel", 1), g.endLevel);
  // The last counting frame is followed by the step that finds the grant counted.
  EXPECT_EQ(frames, g.countingFrames);
}

INSTANTIATE_TEST_SUITE_P(Grants, Experience,
                         ::testing::Values(
                             // 100, then 115 (single precision: a double product would give 114), then 35 of 132.
                             Grant{"new-game-250", 0, 100, 250, 35, 132, 3, 250},
                             // Ends exactly on a level: the store holds 0 of 115.
                             Grant{"exact-100", 0, 100, 100, 0, 115, 2, 100}, Grant{"zero", 40, 100, 0, 40, 100, 1, 0},
                             Grant{"deep-levels", 0, 1593, 1600, 7, 1831, 2, 1600}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

TEST(ExperienceOverlap, ASecondGrantDuringACountUpIsCountedInFull) {
  KingdomRun k("xp-overlap");
  k.store().setInt("currentXP", 10);
  k.start();
  auto& ui = k.component<playerUI>("Main Camera/HUD");
  ui.xpadder = 50;
  ui.addxp();
  while (k.store().getInt("currentXP", 0) < 30) k.frame();
  ui.xpadder = 30;
  ui.addxp();
  int frames = 0;
  while (ui.counting() && frames < 1000) {
    k.frame();
    ++frames;
  }
  EXPECT_EQ(k.store().getInt("currentXP", -1), 90) << "10 + 50 + 30: neither grant loses points";
  // 60 points still to count at one per frame, and the step that finds them counted.
  EXPECT_EQ(frames, 61) << "still one point per frame";
}

TEST(ExperienceRestore, StartShowsSavedLevelAndExperience) {
  KingdomRun k("xp-restore");
  k.store().setInt("currentXP", 35);
  k.store().setInt("Xprequired", 132);
  k.store().setInt("xplevel", 3);
  k.start();
  auto& ui = k.component<playerUI>("Main Camera/HUD");
  EXPECT_EQ(ui.xplvltxt->text, "3");
  EXPECT_EQ(k.at("Main Camera/HUD/Experience/XP Bar/XP Text").getComponent<ch::TextLabel>()->text, "35/132");
}

// Each level costs 15 % more than the last, multiplied in single precision and cut to a whole
// number: a double product would make the second level 114 and drift from there on.
TEST(ExperienceLevels, RequirementsRunInSinglePrecision) {
  const int expected[] = {100, 115, 132, 151, 173, 198, 227,  261,  300,  345,  396,
                          455, 523, 601, 691, 794, 913, 1049, 1206, 1386, 1593, 1831};
  int total = 0;
  for (int i = 0; i + 1 < static_cast<int>(std::size(expected)); ++i) total += expected[i];
  KingdomRun k("xp-levels");
  k.start();
  auto& ui = k.component<playerUI>("Main Camera/HUD");
  ui.xpadder = total + 5;
  ui.addxp();
  std::vector<int> seen{k.store().getInt("Xprequired", 100)};
  int frames = 0;
  while (ui.counting() && frames < 20000) {
    k.frame();
    ++frames;
    const int required = k.store().getInt("Xprequired", 100);
    if (required != seen.back()) seen.push_back(required);
    ASSERT_LT(k.store().getInt("currentXP", 0), required) << "the store never holds a full bar";
  }
  EXPECT_EQ(seen, std::vector<int>(std::begin(expected), std::end(expected)));
  EXPECT_EQ(k.store().getInt("xplevel", 0), 22);
  EXPECT_EQ(k.store().getInt("currentXP", -1), 5);
}

// A grant that ends exactly on a level shows the new level's figures at once: an empty bar
// and 0 of the dearer requirement, as the store holds them and the next start shows them.
TEST(ExperienceExact, TheNewLevelShowsAsSoonAsItIsReached) {
  KingdomRun k("xp-exact");
  k.start();
  auto& ui = k.component<playerUI>("Main Camera/HUD");
  auto* label = k.at("Main Camera/HUD/Experience/XP Bar/XP Text").getComponent<ch::TextLabel>();
  ui.xpadder = 100;
  ui.addxp();
  k.idle(120);
  EXPECT_FALSE(ui.counting());
  EXPECT_EQ(ui.xpslider->value(), 0.f);
  EXPECT_EQ(label->text, "0/115");
  EXPECT_EQ(ui.xplvltxt->text, "2");
  EXPECT_EQ(k.store().getInt("currentXP", -1), 0);
  EXPECT_EQ(k.store().getInt("Xprequired", -1), 115);
  ui.xpadder = 1;
  ui.addxp();
  EXPECT_EQ(label->text, "1/115");
  k.restart();
  EXPECT_EQ(k.at("Main Camera/HUD/Experience/XP Bar/XP Text").getComponent<ch::TextLabel>()->text, "1/115");
}

// The throne's 30 at 70 of 100: level 2 and 0/115 on the bar the frame the bar fills.
TEST(ExperienceExact, ALevelUpMidGrantShowsTheNewFiguresAtOnce) {
  KingdomRun k("xp-throne");
  k.store().setInt("currentXP", 70);
  k.start();
  auto& ui = k.component<playerUI>("Main Camera/HUD");
  auto* label = k.at("Main Camera/HUD/Experience/XP Bar/XP Text").getComponent<ch::TextLabel>();
  ui.xpadder = 30;
  ui.addxp();
  ASSERT_TRUE(k.runUntil([&] { return k.store().getInt("xplevel", 1) == 2; }, 60));
  EXPECT_EQ(label->text, "0/115");
  EXPECT_EQ(ui.xpslider->value(), 0.f);
}

// A level-up is a moment: a banner names the new level, grows in, and is gone a few seconds
// later; the crowns that fly are drawn as crowns.
TEST(ExperienceFlourish, ALevelUpShowsABannerThatGoesAgain) {
  KingdomRun k("xp-flourish");
  k.store().setInt("currentXP", 95);
  k.start();
  auto& ui = k.component<playerUI>("Main Camera/HUD");
  ASSERT_NE(ui.levelbanner, nullptr);
  EXPECT_FALSE(ui.levelbanner->object().activeSelf());
  for (auto* crown : ui.crowns) EXPECT_EQ(crown->getComponent<ch::Image>()->sprite, "icon:crown");
  ui.xpadder = 10;
  ui.addxp();
  ASSERT_TRUE(k.runUntil([&] { return k.store().getInt("xplevel", 1) == 2; }, 30));
  EXPECT_TRUE(ui.levelbanner->object().activeSelf());
  EXPECT_EQ(ui.levelbanner->text, "Level 2!");
  const int first = ui.levelbanner->fontSize;
  k.idle(30);
  EXPECT_GT(ui.levelbanner->fontSize, first) << "it grows in";
  k.idle(static_cast<int>(playerUI::bannerTime * 60));
  EXPECT_FALSE(ui.levelbanner->object().activeSelf());
}

TEST(ExperienceZero, AGrantOfNothingChangesNothingButTheCrownsFly) {
  KingdomRun k("xp-zero");
  k.store().setInt("currentXP", 40);
  k.start();
  auto& ui = k.component<playerUI>("Main Camera/HUD");
  ASSERT_FALSE(ui.crowns.empty());
  ui.xpadder = 0;
  ui.addxp();
  EXPECT_FALSE(ui.counting()) << "the count-up ends at its first step";
  EXPECT_TRUE(ui.crowns.front()->parent()->activeSelf());
  EXPECT_TRUE(ui.crowns.front()->activeSelf()) << "the first crown leaves at once";
  k.idle(30);
  EXPECT_EQ(k.store().getInt("currentXP", -1), 40);
  EXPECT_EQ(k.store().getInt("xplevel", 1), 1);
}

// Only an owned horse ("horse" 1) shows the mount button on start; any other value leaves it
// as the scene has it.
TEST(ExperienceRestore, OnlyAnOwnedHorseShowsTheMountButton) {
  for (int horse : {0, 1, 2}) {
    KingdomRun k("horse-" + std::to_string(horse));
    k.store().setInt("horse", horse);
    k.load();
    auto& ui = k.component<playerUI>("Main Camera/HUD");
    const bool asScene = ui.horsebtn->activeSelf();
    k.frame();
    EXPECT_EQ(ui.horsebtn->activeSelf(), horse == 1 ? true : asScene) << "horse " << horse;
  }
}

}  // namespace

namespace {

float length2d(const ch::Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Where the HUD draws an object now (the centre of its drawn rectangle), if it is drawn.
std::optional<ch::Vec2> drawnAt(ch::Scene& scene, const ch::SceneObject* o) {
  for (const ch::DrawItem& d : scene.system<ch::UiSystem>().drawList())
    if (d.object == o) return d.rect.center();
  return std::nullopt;
}

TEST(CrownFlight, CrownsCrossTheScreenToTheCrownPlaceATenthOfASecondApart) {
  KingdomRun k("crowns");
  k.start();
  auto& ui = k.component<playerUI>("Main Camera/HUD");
  ASSERT_GE(ui.crowns.size(), 2u);
  ch::SceneObject* first = ui.crowns[0];
  ch::SceneObject* second = ui.crowns[1];
  const ch::Vec2 home = first->getComponent<ch::RectTransform>()->screenPosition();
  const ch::Vec2 anchored = first->getComponent<ch::RectTransform>()->anchoredPosition;
  const ch::Vec2 goal = ui.crownplace->getComponent<ch::RectTransform>()->screenPosition();
  const float length = length2d(goal - home);
  ASSERT_GT(length, 200.f) << "the flight crosses the screen";
  EXPECT_FALSE(drawnAt(k.scene(), first)) << "the crowns are hidden until a grant";

  ui.xpadder = 20;
  ui.addxp();
  // The first step runs at once: 1500 pixels per second, 25 per frame.
  const ch::Vec2 way = (goal - home) / length;
  int frame = 0;
  bool secondSeen = false;
  for (; frame < 120 && first->activeSelf(); ++frame) {
    std::optional<ch::Vec2> at = drawnAt(k.scene(), first);
    ASSERT_TRUE(at) << "frame " << frame;
    const ch::Vec2 expected = home + way * std::min(25.f * static_cast<float>(frame + 1), length);
    EXPECT_LT(length2d(*at - expected), 0.05f) << "frame " << frame;
    if (drawnAt(k.scene(), second)) {
      secondSeen = true;
      EXPECT_GE(frame, 5) << "the second crown leaves a tenth of a second after the first";
    }
    k.frame();
  }
  EXPECT_FALSE(first->activeSelf()) << "the first crown is hidden on arrival";
  EXPECT_EQ(frame, static_cast<int>(std::ceil(length / 25.f)));
  EXPECT_TRUE(secondSeen);
  EXPECT_EQ(first->getComponent<ch::RectTransform>()->anchoredPosition, anchored) << "and put back where it started";
  EXPECT_FALSE(drawnAt(k.scene(), first));
  EXPECT_TRUE(first->parent()->activeSelf()) << "the crown group stays shown";
  k.idle(60);
  for (ch::SceneObject* c : ui.crowns) EXPECT_FALSE(c->activeSelf()) << c->name();
}

}  // namespace
