// A phone may end an app it has sent to the background without another word: going there
// writes the progress at once and holds the game; coming back lets it run on.
#include <gtest/gtest.h>

#include "building/kingdom_run.h"
#include "building/unlocker.h"
#include "platform/app/app_lifecycle.h"
#include "platform/core/time_control.h"
#include "platform/input/input.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/render_fixture.h"
#include "platform/render/sdl_event_poster.h"

using namespace ch;

namespace {

// The events come the way a phone sends them: through SDL's queue of a real window.
void systemSays(const std::string& event, GlRenderer& window, KingdomRun& k, AppLifecycle& life) {
  ASSERT_TRUE(SdlEventPoster::appEvent(event));
  window.pumpEvents(k.scene().system<Input>());
  for (AppEvent e : window.takeAppEvents()) life.handle(e, &window);
}

int savedCoins(const KingdomRun& k) {
  PreferenceStore onDisk(k.dir().string());
  return onDisk.getInt("coin", -1);
}

TEST(Background, MidPaymentTheSaveIsWrittenAtOnceAndPlayResumesOnReturn) {
  CH_REQUIRE_DISPLAY();
  KingdomRun k("background");
  k.store().setInt("coin", 1000);
  k.housePrice(600);
  k.start();
  GlRenderer window;
  window.create(320, 240, "test", false);
  AppLifecycle life(k.runtime(), k.store());
  auto& house = k.component<unlocker>("Kingdom/House Pad");
  ASSERT_TRUE(k.walkTo(5.f, 0.f));
  k.idle(20);
  const int paying = k.store().getInt("coin", -1);
  ASSERT_LT(paying, 1000) << "payment runs";
  ASSERT_GT(house.neededcoin, 0) << "and is not done";
  ASSERT_TRUE(k.store().hasUnsavedChanges()) << "the last coins are not on disk yet";

  systemSays("will-enter-background", window, k, life);
  systemSays("did-enter-background", window, k, life);
  EXPECT_TRUE(life.inBackground());
  EXPECT_EQ(savedCoins(k), paying) << "the disk holds every coin paid";
  EXPECT_FALSE(k.store().hasUnsavedChanges());
  k.idle(120);
  EXPECT_EQ(k.store().getInt("coin", -1), paying) << "the game holds while away";
  EXPECT_TRUE(k.runtime().timeControl().pausedBy(TimeControl::kBackground));

  systemSays("will-enter-foreground", window, k, life);
  EXPECT_TRUE(life.inBackground()) << "not drawn yet";
  systemSays("did-enter-foreground", window, k, life);
  EXPECT_FALSE(life.inBackground());
  EXPECT_FALSE(k.runtime().timeControl().paused());
  k.idle(20);
  EXPECT_LT(k.store().getInt("coin", -1), paying) << "payment goes on where it stopped";
  EXPECT_EQ(life.failedSaves(), 0);
}

// A desktop window losing the focus is the desktop's background; low memory drops what the
// renderer rebuilds, and the next frame draws the same picture.
TEST(Background, FocusLossHoldsTheGameAndLowMemoryKeepsThePicture) {
  CH_REQUIRE_DISPLAY();
  KingdomRun k("focus");
  k.start();
  GlRenderer window;
  window.create(320, 180, "test", false);
  k.scene().screenWidth = 320;
  k.scene().screenHeight = 180;
  AppLifecycle life(k.runtime(), k.store());
  window.draw(k.scene());
  const std::vector<unsigned char> before = window.readPixels();
  systemSays("focus-lost", window, k, life);
  EXPECT_TRUE(k.runtime().timeControl().pausedBy(TimeControl::kBackground));
  systemSays("low-memory", window, k, life);
  window.draw(k.scene());
  EXPECT_EQ(test::differingPixels(window.readPixels(), before, 0), 0);
  systemSays("focus-gained", window, k, life);
  EXPECT_FALSE(k.runtime().timeControl().paused());
}

}  // namespace
