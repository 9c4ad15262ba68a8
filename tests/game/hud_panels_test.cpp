// The army panel and the smithy's panel open over the same middle of the screen: opening one
// closes the other, so they are never drawn over each other.
#include <gtest/gtest.h>

#include "building/kingdom_run.h"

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

}  // namespace
