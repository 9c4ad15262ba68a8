// Two kingdoms in one process, each on its own runtime and save directory: frames of one
// never reach the other's progress, and each keeps its own across a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "economy/tree.h"
#include "game/meadow_play.h"
#include "platform/ui/text_label.h"

namespace {

std::string label(MeadowPlay& play, const std::string& path) { return play.object(path).getComponent<ch::TextLabel>()->text; }

std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SideBySide, TwoKingdomsWithTheirOwnSaveDirectoriesKeepTheirProgressApart) {
  MeadowPlay rich("side-by-side-rich"), poor("side-by-side-poor");
  ASSERT_NE(rich.dir(), poor.dir());
  rich.store().setInt("coin", 500);
  rich.load();
  poor.load();
  // Frames interleaved, as a bot beside a benchmark would run them.
  for (int i = 0; i < 30; ++i) {
    rich.step();
    poor.step();
  }
  EXPECT_EQ(label(rich, "Main Camera/HUD/Coins"), "500");
  EXPECT_EQ(label(poor, "Main Camera/HUD/Coins"), "25");

  // The rich hero fells a tree; only the rich store gets the wood.
  ch::SceneObject& oak = rich.object("Forest/Tree 8");
  rich.walkInto(oak.position(), 0.8);
  for (int i = 0; i < 600 && oak.getComponent<tree>()->cutnum > 0; ++i) {
    rich.step();
    poor.step();
  }
  rich.wait(6.0);
  poor.wait(1.0);
  EXPECT_EQ(rich.store().getInt("wood", -1), 22);
  EXPECT_EQ(label(rich, "Main Camera/HUD/Wood"), "22");
  EXPECT_EQ(poor.store().getInt("wood", 10), 10);
  EXPECT_EQ(label(poor, "Main Camera/HUD/Wood"), "10");
  EXPECT_EQ(poor.object("Forest/Tree 8").getComponent<tree>()->cutnum, 4) << "the other kingdom's tree stands";

  // Each restarts on its own directory and finds its own progress.
  rich.restart();
  poor.restart();
  EXPECT_EQ(label(rich, "Main Camera/HUD/Coins"), "500");
  EXPECT_EQ(label(rich, "Main Camera/HUD/Wood"), "22");
  EXPECT_EQ(label(poor, "Main Camera/HUD/Coins"), "25");
  EXPECT_EQ(label(poor, "Main Camera/HUD/Wood"), "10");
  EXPECT_NE(fileText(rich.dir() / "progress.json").find("\"coin\""), std::string::npos);
  EXPECT_EQ(fileText(poor.dir() / "progress.json").find("\"coin\""), std::string::npos);
}

}  // namespace
