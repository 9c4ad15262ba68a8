// The developer windows in the window build (under Xvfb): they open over the kingdom, draw the
// debug layers, stay live while game time is paused, and write saved values as `set` does.
#include "platform/debug/dev_tools.h"

#include <gtest/gtest.h>

#include "game_debug_layers.h"
#include "platform/core/runtime.h"
#include "platform/core/time_control.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/render_fixture.h"
#include "progress/levelloader.h"
#include "support/scenario.h"

namespace {

// Three answers: true for a key holding a real number, false for one holding an integer, and
// nullopt for a name that is not in the table.
std::optional<bool> gameKey(const std::string& key) {
  for (const auto& row : LevelLoader::table())
    if (key == row.key) return row.isReal;
  return std::nullopt;
}

struct Kingdom {
  ch::test::Scenario s;
  // Declared after the scenario, so it is destroyed first, while the runtime it works on is still
  // held by the scenario.
  std::unique_ptr<ch::DevTools> dev;
  Kingdom() {
    s.start("scenes/meadow.json");
    ch::DevTools::Options o;
    o.keyIsReal = gameKey;
    o.extraLayers = gameDebugLayers();
    dev = std::make_unique<ch::DevTools>(s.sharedRuntime(), o);
  }
};

// How many pixels of two pictures differ clearly.
size_t differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  // Reads four bytes a pixel and ignores the fourth. The three colour differences are summed and
  // must exceed 60, so 20 + 20 + 20 does not count. Bytes beyond the shorter picture are not
  // compared.
  size_t n = 0;
  for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
    if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 60) ++n;
  return n;
}

TEST(DevTools, TheWindowsOpenOverTheKingdomAndStayLiveWhilePaused) {
  CH_REQUIRE_DISPLAY();
  Kingdom k;
  // Declared after the kingdom, so the renderer goes before the overlay whose plain pointer it is
  // given.
  ch::GlRenderer gl;
  gl.create(1280, 720, "dev tools", false);
  gl.setOverlay(k.dev.get());
  gl.draw(k.s.scene());
  const auto closed = gl.readPixels();
  EXPECT_FALSE(k.dev->active()) << "closed and no layer on: the renderer draws nothing of them";

  k.dev->keyPressed("F1");  // the window build's key
  ASSERT_TRUE(k.dev->isOpen());
  k.dev->select("Hero");
  gl.draw(k.s.scene());
  gl.draw(k.s.scene());
  const auto open = gl.readPixels();
  for (const char* w : {"Scene", "Inspector", "Time", "Debug drawing", "Saved progress", "Frame time", "Input"})
    EXPECT_NE(std::find(k.dev->windowsDrawn().begin(), k.dev->windowsDrawn().end(), w), k.dev->windowsDrawn().end()) << w;
  // A tenth of the 921600 pixels, so more than 92160 must have changed.
  EXPECT_GT(differing(closed, open), 1280u * 720u / 10) << "the windows cover a good part of the picture";

  // F2 pauses game time; the windows go on drawing frame after frame.
  k.dev->keyPressed("F2");
  EXPECT_TRUE(k.s.runtime().timeControl().pausedBy(ch::TimeControl::kDeveloper));
  const double t = k.s.scene().time();
  for (int i = 0; i < 10; ++i) {
    k.s.step();
    gl.draw(k.s.scene());
    // The same seven windows that are named above, drawn again in each paused frame.
    EXPECT_EQ(k.dev->windowsDrawn().size(), 7u);
  }
  EXPECT_DOUBLE_EQ(k.s.scene().time(), t);
  k.dev->keyPressed("F3");  // one frame
  k.s.step();
  // The pause from F2 still holds, so game time moves by the one requested step and no more.
  EXPECT_NEAR(k.s.scene().time(), t + ch::TimeControl::kStepSeconds, 1e-9);
  EXPECT_GT(k.dev->profiler().size(), 5u) << "the graph measures while the windows are open";
  // F2 is a toggle and lifts the pause here; F1 then closes the windows.
  k.dev->keyPressed("F2");
  k.dev->keyPressed("F1");
  EXPECT_EQ(k.s.runtime().profiler(), nullptr) << "closed, nothing is measured";
}

TEST(DevTools, DebugLayersDrawTheNavigationMeshAndTriggerVolumesOverTheKingdom) {
  CH_REQUIRE_DISPLAY();
  Kingdom k;
  ch::GlRenderer gl;
  gl.create(640, 360, "dev tools", false);
  gl.setOverlay(k.dev.get());
  gl.draw(k.s.scene());
  // Baseline without layers. The windows stay closed throughout, so the difference measured below
  // comes from the layers.
  const auto plain = gl.readPixels();
  for (const char* layer : {"navigation mesh", "trigger volumes", "zone volume", "hero's reach"})
    EXPECT_TRUE(k.dev->showLayer(layer, true)) << layer;
  // An unknown layer name is reported by the return value, not by an exception.
  EXPECT_FALSE(k.dev->showLayer("no such layer", true));
  EXPECT_TRUE(k.dev->active()) << "a layer on draws over the game with the windows closed";
  gl.draw(k.s.scene());
  EXPECT_GT(differing(plain, gl.readPixels()), 2000u) << "lines over the kingdom";
}

TEST(DevTools, SavedValuesAreWrittenAsSetWritesThem) {
  Kingdom k;
  ch::PreferenceStore& store = k.s.store();
  // An empty string means the value was accepted; otherwise the result is the message to show.
  EXPECT_EQ(k.dev->setSavedValue("coin", "750"), "");
  EXPECT_EQ(store.getInt("coin"), 750);
  EXPECT_EQ(k.dev->setSavedValue("playerdmg", "1.5"), "");
  EXPECT_FLOAT_EQ(store.getFloat("playerdmg"), 1.5f);
  // Refused as `crownhold set` refuses them; the value stays.
  EXPECT_EQ(k.dev->setSavedValue("coin", "lots"), "'coin' holds an integer; 'lots' is not a whole number");
  // Well-formed numbers can still be too large: 99999999999 is beyond a 32-bit integer, and 1e60
  // is beyond a float, which ends near 3.4e38.
  EXPECT_NE(k.dev->setSavedValue("coin", "99999999999").find("outside the range"), std::string::npos);
  EXPECT_NE(k.dev->setSavedValue("playerdmg", "1e60").find("outside the range"), std::string::npos);
  EXPECT_NE(k.dev->setSavedValue("gold", "1").find("not a key"), std::string::npos);
  // The refused writes above must leave the values accepted earlier, 750 and 1.5.
  EXPECT_EQ(store.getInt("coin"), 750);
  EXPECT_FLOAT_EQ(store.getFloat("playerdmg"), 1.5f);
}

}  // namespace
