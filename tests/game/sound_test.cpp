// What a player hears in the kingdom, read back from the silent device: the axe in the frame
// it bites, a coin per token paid into a pad within its cap, one fanfare per level, and
// nothing at all with the sound muted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "building/kingdom_run.h"
#include "building/unlockmove.h"
#include "economy/tree.h"
#include "enemies/enemy.h"
#include "platform/audio/null_audio_device.h"
#include "platform/audio/sound_service.h"
#include "platform/core/scene.h"
#include "startup/pausemenu.h"

namespace {

ch::SoundService& sound(KingdomRun& k) { return k.runtime().service<ch::SoundService>(); }
ch::NullAudioDevice& heard(KingdomRun& k) { return static_cast<ch::NullAudioDevice&>(sound(k).device()); }

tree* nearestTree(KingdomRun& k) {
  tree* best = nullptr;
  float bestD = 1e9f;
  k.scene().forEachObject([&](ch::SceneObject& o) {
    auto* t = o.getComponent<tree>();
    if (!t || !o.activeInHierarchy() || t->cutnum <= 0) return;
    float d = ch::distance(o.position(), k.hero().position());
    if (d < bestD) bestD = d, best = t;
  });
  return best;
}

// A finger on the joystick pushed towards (x, z) from the hero, held down.
void holdTowards(KingdomRun& k, float x, float z) {
  ch::Vec3 d(x - k.hero().position().x, 0.f, z - k.hero().position().z);
  const float len = std::max(1e-3f, std::sqrt(d.x * d.x + d.z * d.z));
  const uint64_t f = k.scene().frameCount() + 1;
  k.pointer("[{\"frame\": " + std::to_string(f) + ", \"down\": [640, 500]}, {\"frame\": " + std::to_string(f + 1) +
            ", \"move\": [" + std::to_string(640.f + 90.f * d.x / len) + ", " + std::to_string(500.f - 90.f * d.z / len) + "]}]");
}

// Walks into the nearest tree until it takes a blow; the frame of the blow (0: none).
uint64_t chopNearestTree(KingdomRun& k) {
  tree* t = nearestTree(k);
  if (!t) return 0;
  const int before = t->cutnum;
  holdTowards(k, t->object().position().x, t->object().position().z);
  uint64_t blow = 0;
  k.runUntil(
      [&] {
        if (t->cutnum < before) blow = k.scene().frameCount();
        return blow != 0;
      },
      900);
  return blow;
}

TEST(KingdomSound, TheAxeIsHeardInTheFrameOfTheBlow) {
  KingdomRun k("sound-chop");
  k.start();
  const uint64_t blow = chopNearestTree(k);
  ASSERT_NE(blow, 0u) << "the hero never struck the tree";
  const auto& p = heard(k).played();
  EXPECT_TRUE(std::any_of(p.begin(), p.end(), [&](const auto& x) { return x.name == "chop" && x.frame == blow; }))
      << "no chop in frame " << blow << " of " << p.size() << " sounds; first "
      << (p.empty() ? "" : p.front().name + " " + std::to_string(p.front().frame));
  for (const auto& x : p)
    if (x.name == "chop" && x.frame == blow) {
      EXPECT_GT(x.gain, 0.3f) << "the hero's own blow is close by, so loud";
    }
}

TEST(KingdomSound, EachCoinPaidIntoAPadIsHeardWithinItsCap) {
  KingdomRun k("sound-coins");
  k.housePrice(600);
  k.store().setInt("coin", 600);
  k.start();
  const int cap = sound(k).definition("coin").voices;
  // Every coin token in the kingdom: an arrival is a jump from the pad back to the hero.
  std::map<ch::SceneObject*, std::pair<ch::Vec3, bool>> last;
  std::vector<unlockmove*> flights;
  k.scene().forEachObject([&](ch::SceneObject& o) {
    if (auto* m = o.getComponent<unlockmove>(); m && m->sound == "coin") flights.push_back(m);
  });
  ASSERT_FALSE(flights.empty());
  int arrivals = 0, mostVoices = 0;
  auto watch = [&] {
    for (unlockmove* m : flights) {
      const ch::Vec3 pad = m->object().parent() ? m->object().parent()->position() : m->object().position();
      for (ch::SceneObject* t : m->objects) {
        if (!t) continue;
        const bool active = t->activeInHierarchy();
        auto it = last.find(t);
        if (it != last.end() && active && it->second.second && ch::distance(it->second.first, pad) < 0.5f &&
            ch::distance(t->position(), it->second.first) > 1.f)
          ++arrivals;
        last[t] = {t->position(), active};
      }
    }
    mostVoices = std::max(mostVoices, sound(k).voices("coin"));
    EXPECT_LE(static_cast<int>(std::count_if(heard(k).sounding().begin(), heard(k).sounding().end(),
                                             [](const auto& v) { return v.second.name == "coin"; })),
              cap);
  };
  // On the pad (the house test's spot), then every frame watched until the house is paid.
  ASSERT_TRUE(k.walkTo(5.f, 0.f, 0.3f, 900, 60.f));
  heard(k).clear();
  watch();
  arrivals = 0;
  ASSERT_TRUE(k.runUntil(
      [&] {
        watch();
        return k.store().getInt("house", 0) == 1;
      },
      1200))
      << "the house was never paid";
  EXPECT_GT(arrivals, 5);
  EXPECT_EQ(heard(k).count("coin"), arrivals) << "one coin sound per token paid in";
  EXPECT_GE(mostVoices, 2) << "coins land faster than one coin's ring";
  EXPECT_LE(mostVoices, cap);
  EXPECT_EQ(heard(k).count("pad_complete"), 1);
  EXPECT_EQ(heard(k).count("building_rise"), 1);
}

TEST(KingdomSound, ALevelUpIsHeardOnce) {
  KingdomRun k("sound-level");
  k.housePrice(10);
  k.store().setInt("coin", 10);
  k.store().setInt("currentXP", 80);  // the house's experience takes the hero over the first level
  k.start();
  const int level = k.store().getInt("xplevel", 1);  // a new game starts at level 1
  ASSERT_TRUE(k.walkTo(5.f, 0.f));
  ASSERT_TRUE(k.runUntil([&] { return k.store().getInt("xplevel", 0) > level; }, 600)) << "no level reached";
  k.idle(240);
  EXPECT_EQ(k.store().getInt("xplevel", 0), level + 1);
  EXPECT_EQ(heard(k).count("level_up"), 1) << "one fanfare for the one level";
}

TEST(KingdomSound, MutedNothingIsHeard) {
  KingdomRun k("sound-mute");
  k.store().setInt(pausemenu::muteKey, 1);  // the player's setting, applied on start
  k.housePrice(10);
  k.store().setInt("coin", 10);
  k.start();
  ASSERT_NE(chopNearestTree(k), 0u);
  ASSERT_TRUE(k.walkTo(5.f, 0.f));
  ASSERT_TRUE(k.runUntil([&] { return k.store().getInt("house", 0) == 1; }, 600));
  k.idle(120);
  EXPECT_TRUE(sound(k).muted());
  EXPECT_TRUE(heard(k).played().empty()) << heard(k).played().front().name << " was heard";
}

}  // namespace

namespace {

TEST(KingdomSound, MusicTurnsToBattleWhileEnemiesAreNearAndBackAfterwards) {
  KingdomRun k("sound-music");
  k.start();
  k.idle(60);
  EXPECT_EQ(sound(k).music(), "music_calm");
  // An enemy soldier walks up to the hero.
  ch::SceneObject* enemy = nullptr;
  k.scene().forEachObject([&](ch::SceneObject& o) {
    if (!enemy && o.compareTag("Enemy") && o.getComponent<Enemy>()) enemy = &o;
  });
  ASSERT_NE(enemy, nullptr);
  const ch::Vec3 away = enemy->position();
  for (ch::SceneObject* p = enemy; p; p = p->parent()) p->setActive(true);
  enemy->setPosition(k.hero().position() + ch::Vec3(4.f, 0.f, 0.f));
  k.idle(40);
  EXPECT_EQ(sound(k).music(), "music_battle");
  // It goes; a few quiet seconds later the calm comes back.
  enemy->setPosition(away + ch::Vec3(0.f, 0.f, 500.f));
  enemy->setActive(false);
  k.idle(60);
  EXPECT_EQ(sound(k).music(), "music_battle") << "a short lull is still the fight";
  k.idle(8 * 60);
  EXPECT_EQ(sound(k).music(), "music_calm");
}

}  // namespace
