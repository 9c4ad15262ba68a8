// The army panel and the smithy's panel open over the same middle of the screen: opening one
// closes the other, so they are never drawn over each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "building/kingdom_run.h"
#include "platform/core/scene.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/render_fixture.h"
#include "platform/ui/text_label.h"
#include "progression/playerupg.h"

namespace {

const std::string kHud = "Main Camera/HUD";

TEST(HudPanels, OpeningOnePanelClosesTheOther) {
  KingdomRun k("hud-panels");
  k.store().setInt("plup", 1);  // the smithy's button is shown
  k.start();
  auto& army = k.at(kHud + "/Army/Panel");
  auto& smithy = k.at(kHud + "/Upgrade/Upgrade Access/Upgrade Panel");
  k.tap(kHud + "/Army/Open");
  ASSERT_TRUE(army.activeSelf());
  k.tap(kHud + "/Upgrade/Upgrade Access/Button");
  EXPECT_TRUE(smithy.activeSelf());
  EXPECT_FALSE(army.activeSelf()) << "the smithy's panel closed the army's";
  k.tap(kHud + "/Army/Open");
  EXPECT_TRUE(army.activeSelf());
  EXPECT_FALSE(smithy.activeSelf()) << "the army's panel closed the smithy's";
}

// Every figure of the smithy's and the army's panels reads on one line, from a new game to
// every upgrade bought, on a landscape and an upright screen: none is broken inside a word.
TEST(HudPanels, NoFigureOfThePanelsBreaksAcrossLines) {
  CH_REQUIRE_DISPLAY();
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    const std::string size = std::to_string(w) + " x " + std::to_string(h);
    KingdomRun k("hud-panel-lines");
    k.store().setInt("plup", 1);
    k.store().setInt("coin", 1000000);
    k.store().setInt("playerhp", 100);  // the three-figure health that once wrapped
    k.store().setInt("xplevel", 5);
    k.start();
    k.scene().screenWidth = w;
    k.scene().screenHeight = h;
    ch::GlRenderer r;
    r.create(w, h, "test", false);
    auto drawnWhole = [&](const std::string& when) {
      k.idle(1);
      r.draw(k.scene());
      for (const std::string& t : r.brokenWords()) ADD_FAILURE() << size << ", " << when << ": \"" << t << "\" broken";
    };
    const std::string panel = kHud + "/Upgrade/Upgrade Access/Upgrade Panel";
    k.tap(kHud + "/Upgrade/Upgrade Access/Button");
    ASSERT_TRUE(k.at(panel).activeInHierarchy());
    drawnWhole("the smithy at a new game's prices");
    auto& upg = k.component<playerUpg>(kHud);
    for (const char* row : {"Sword", "Axe", "Armour", "Shield", "Crossbow"})
      while (k.component<ch::TextLabel>(panel + "/Rows/" + row + "/Buy/Price").text != playerUpg::maxLabel) {
        const std::string before = k.component<ch::TextLabel>(panel + "/Rows/" + row + "/Preview").text;
        k.tap(panel + "/Rows/" + row + "/Buy");
        ASSERT_NE(k.component<ch::TextLabel>(panel + "/Rows/" + row + "/Preview").text, before) << row << " bought";
        drawnWhole(std::string(row) + " bought");
      }
    EXPECT_GT(upg.swordupcosts.size(), 0u);
    k.tap(kHud + "/Army/Open");
    ASSERT_TRUE(k.at(kHud + "/Army/Panel").activeInHierarchy());
    drawnWhole("the army panel");
  }
}

}  // namespace
