// The army panel through the real executable: the starting state set with `crownhold set`,
// then taps on the HUD (open the panel, hire a guard, upgrade guards, close the panel) from a
// pointer script; the saved progress shows what was paid and bought.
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

std::map<std::string, int> progress(const std::string& dir) {
  int code = -1;
  auto kv = showProgress(dir, &code);
  EXPECT_EQ(code, 0) << "show-progress in " << dir;
  return kv;
}

TEST(ArmySession, AGuardIsHiredAndUpgradedByTapsOnThePanel) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("crownhold-army-session-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  for (const char* kv : {"coin 20", "wood 15"})
    ASSERT_EQ(runGame("set " + std::string(kv) + " --save-dir " + dir.string()).code, 0);
  BinaryRun play = runGame("--headless --quiet --frames 40 --input " + std::string(CROWNHOLD_TEST_FIXTURES) +
                           "/input/army_hire.json --save-dir " + dir.string());
  ASSERT_EQ(play.code, 0) << play.out;
  auto kv = progress(dir.string());
  EXPECT_EQ(kv["coin"], 0) << "the first guard costs exactly 20";
  EXPECT_EQ(kv["guardnum"], 1);
  EXPECT_EQ(kv["guardlvl"], 2);
  EXPECT_EQ(kv["wood"], 0) << "a guard upgrade takes wood";
  EXPECT_EQ(kv.count("rock") ? kv["rock"] : 10, 10) << "and no stone";
  std::filesystem::remove_all(dir);
}

// The script is written in pixels of the 1280 x 720 headless screen; each press must still
// land on the button it stands for wherever the HUD lays it out.
TEST(ArmySession, ItsScriptTapsTheButtonsItMeans) {
  KingdomRun k("army-session-script");
  k.start();
  const std::string panel = "Main Camera/HUD/Army/Panel";
  const std::vector<std::string> meant = {"Main Camera/HUD/Army/Open", panel + "/Guard/Hire", panel + "/Guard/Upgrade",
                                          panel + "/Close"};
  const auto points = scriptDownPoints(std::string(CROWNHOLD_TEST_FIXTURES) + "/input/army_hire.json");
  ASSERT_EQ(points.size(), meant.size());
  for (size_t i = 0; i < points.size(); ++i)
    EXPECT_TRUE(landsOn(k.scene(), points[i], meant[i]))
        << "press " << i << " (" << points[i].x << ", " << points[i].y << ") misses " << meant[i];
}

}  // namespace
