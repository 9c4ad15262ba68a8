// The smithy through the real executable: the starting state set with `crownhold set`, the
// HUD's anvil and the sword's buy button tapped by a pointer script, the saved progress read
// back with `crownhold show-progress`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "building/kingdom_run.h"
#include "game/binary_run.h"
#include "game/hud_tap.h"

namespace {

class Smithy : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("crownhold-smithy-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::remove_all(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void set(const std::string& key, const std::string& value) {
    BinaryRun r = runGame("set " + key + " " + value + " --save-dir " + dir.string());
    ASSERT_EQ(r.code, 0) << r.out;
  }
  std::map<std::string, std::string> progress() {
    BinaryRun shown = runGame("show-progress --save-dir " + dir.string());
    EXPECT_EQ(shown.code, 0) << shown.out;
    std::map<std::string, std::string> kv;
    std::istringstream lines(shown.out);
    for (std::string k, v; lines >> k >> v;) kv[k] = v;
    return kv;
  }
};

TEST_F(Smithy, TwoSwordUpgradesTappedOnThePanelAreSavedWithTheirSummedStrength) {
  set("plup", "1");
  set("coin", "90");  // exactly the first two sword prices
  BinaryRun play = runGame("--headless --quiet --frames 40 --input " + std::string(CROWNHOLD_TEST_FIXTURES) +
                           "/input/smithy_sword.json --save-dir " + dir.string());
  ASSERT_EQ(play.code, 0) << play.out;
  auto kv = progress();
  EXPECT_EQ(kv["swordupg"], "2");
  EXPECT_EQ(kv["coin"], "0");
  EXPECT_EQ(kv["playerdmg"], "1.4000001") << "0.2 added twice in single precision";
}

TEST_F(Smithy, OneCoinShortTheTapsBuyNothing) {
  set("plup", "1");
  set("coin", "29");
  BinaryRun play = runGame("--headless --quiet --frames 40 --input " + std::string(CROWNHOLD_TEST_FIXTURES) +
                           "/input/smithy_sword.json --save-dir " + dir.string());
  ASSERT_EQ(play.code, 0) << play.out;
  auto kv = progress();
  EXPECT_EQ(kv.count("swordupg"), 0u);
  EXPECT_EQ(kv["coin"], "29");
  EXPECT_EQ(kv.count("playerdmg"), 0u);
}

// The script is written in pixels of the 1280 x 720 headless screen; each press must still
// land on the button it stands for wherever the HUD lays it out.
TEST(SmithyScript, ItsTapsLandOnTheButtonsTheyMean) {
  KingdomRun k("smithy-script");
  k.start();
  const std::string access = "Main Camera/HUD/Upgrade/Upgrade Access";
  const std::string buy = access + "/Upgrade Panel/Rows/Sword/Buy";
  const std::vector<std::string> meant = {access + "/Button", buy, buy};
  const auto points = scriptDownPoints(std::string(CROWNHOLD_TEST_FIXTURES) + "/input/smithy_sword.json");
  ASSERT_EQ(points.size(), meant.size());
  for (size_t i = 0; i < points.size(); ++i)
    EXPECT_TRUE(landsOn(k.scene(), points[i], meant[i]))
        << "press " << i << " (" << points[i].x << ", " << points[i].y << ") misses " << meant[i];
}

}  // namespace
