// A runtime holds what one run shares: services made on first use or given before, the
// target frame rate and the quit flag; scenes made without one get a runtime of their own.
#include "platform/core/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/analytics.h"

namespace {

TEST(Runtime, TheStoreIsInMemoryUntilOneIsGiven) {
  ch::Runtime memory;
  ch::PreferenceStore& store = memory.service<ch::PreferenceStore>();
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(store.filePath().empty());
  EXPECT_EQ(&memory.service<ch::PreferenceStore>(), &store) << "one store per run";

  const auto dir = std::filesystem::temp_directory_path() / ("crownhold-runtime-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    ch::Runtime onDisk;
    auto given = std::make_shared<ch::PreferenceStore>(dir.string());
    onDisk.provide(given);
    EXPECT_EQ(&onDisk.service<ch::PreferenceStore>(), given.get());
    EXPECT_TRUE(onDisk.service<ch::PreferenceStore>().persistent());
    // Replacing it would leave the records bound to the first store behind.
    EXPECT_THROW(onDisk.provide(std::make_shared<ch::PreferenceStore>()), std::logic_error);
    EXPECT_EQ(onDisk.findService<ch::Analytics>(), nullptr);
    EXPECT_FALSE(onDisk.service<ch::Analytics>().initialised());
  }
  std::filesystem::remove_all(dir);
}

TEST(Runtime, ScenesShareTheRuntimeTheyAreGivenAndOwnOneOtherwise) {
  auto shared = std::make_shared<ch::Runtime>();
  ch::Scene first(1, shared), second(2, shared), alone;
  EXPECT_EQ(&first.runtime(), shared.get());
  EXPECT_EQ(&second.runtime(), shared.get());
  EXPECT_NE(&alone.runtime(), shared.get());
  EXPECT_NE(&alone.runtime().service<ch::PreferenceStore>(), &shared->service<ch::PreferenceStore>());
}

TEST(Runtime, FrameRateAndQuitBelongToTheRun) {
  ch::Runtime a, b;
  EXPECT_EQ(a.targetFrameRate, 60);
  a.targetFrameRate = 30;
  EXPECT_EQ(b.targetFrameRate, 60);
  EXPECT_FALSE(a.quitRequested());
  a.requestQuit();
  EXPECT_TRUE(a.quitRequested());
  EXPECT_FALSE(b.quitRequested());
}

TEST(Runtime, PlacementVersionsOfOneSceneDoNotDependOnAnother) {
  // Each scene keeps its own placement clock, so what happens in one scene leaves another's
  // versions (and so its physics and navigation caches) exactly as they were.
  auto versionsAfterMoves = [](bool busyNeighbour) {
    ch::Scene neighbour;
    ch::Scene s;
    ch::SceneObject* o = s.createObject("Crate");
    std::vector<uint64_t> versions;
    for (int i = 0; i < 3; ++i) {
      if (busyNeighbour) neighbour.createObject("Other")->setPosition(ch::Vec3(1.f));
      o->setPosition(ch::Vec3(static_cast<float>(i), 0.f, 0.f));
      versions.push_back(o->placementVersion());
    }
    return versions;
  };
  EXPECT_EQ(versionsAfterMoves(true), versionsAfterMoves(false));
}

}  // namespace
