// The sound service on its silent device: what would play, how loud, where, and what gives way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/audio/mixdown.h"
#include "platform/audio/null_audio_device.h"
#include "platform/audio/sound_service.h"

namespace {

namespace fs = std::filesystem;

// A service with its default device, heard from the origin. The second listener vector points
// along +x, so a sound at positive x pans right and one at negative x pans left.
struct Silent {
  ch::SoundService service;
  // The cast is unchecked and holds only as long as a default-constructed service owns a
  // NullAudioDevice. Giving Silent another device means changing this too.
  ch::NullAudioDevice& device() { return static_cast<ch::NullAudioDevice&>(service.device()); }
  Silent() { service.setListener(ch::Vec3(0.f), ch::Vec3(1.f, 0.f, 0.f)); }
};

// Straight along z with x at zero, so the sideways offset plays no part in tests that use it.
ch::Vec3 here{0.f, 0.f, 5.f};

TEST(SoundService, EveryShippedSoundLoadsAndNoneClips) {
  ch::SoundService s;
  s.loadAll();
  int count = 0;
  for (const auto& f : fs::directory_iterator(std::string(CROWNHOLD_ASSET_DIR) + "/sounds")) {
    if (f.path().extension() != ".json") continue;
    // The stem of the definition file is the name the service knows the sound by, so "tap.json" is
    // asked for as "tap".
    const std::string name = f.path().stem().string();
    const ch::SoundClip& clip = s.clip(name);
    EXPECT_LT(clip.peak, 0.999f) << name << " clips in its file";
    EXPECT_GT(clip.peak, 0.1f) << name << " is close to silent";
    // The definition's music flag picks the limit: 40 seconds for a loop, 2.5 for an effect.
    EXPECT_LT(clip.seconds(), s.definition(name).music ? 40.0 : 2.5) << name << " is longer than it should be";
    ++count;
  }
  // Without this floor an empty folder would pass, since the loop would have nothing to check.
  EXPECT_GE(count, 23);
}

// A definition with one thing wrong is refused, naming the file and the field.
struct BadDefinition {
  // Ends up both in the temporary folder's name and in the test's name, so it must be unique among
  // the cases and made of letters and digits only.
  const char* name;
  const char* text;
  // Text the error message must contain. Usually the offending field, but for text that does not
  // parse there is no field to name, so the file name stands here instead.
  const char* field;
};
class BadSoundDefinitions : public ::testing::TestWithParam<BadDefinition> {};

TEST_P(BadSoundDefinitions, AreRefusedNamingFileAndField) {
  const BadDefinition& c = GetParam();
  // The process id and the case name together keep cases running at the same time out of each
  // other's folders.
  fs::path dir = fs::temp_directory_path() / ("crownhold-sounds-" + std::to_string(::getpid()) + "-" + c.name);
  fs::create_directories(dir);
  // A real clip sits beside the definition, so cases that name tap.wav can fail only on the value
  // they get wrong.
  fs::copy_file(std::string(CROWNHOLD_ASSET_DIR) + "/sounds/tap.wav", dir / "tap.wav", fs::copy_options::overwrite_existing);
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the service looks for it.
  std::ofstream(dir / "bad.json") << c.text;
  ch::SoundService s;
  s.addSearchDir(dir.string());
  try {
    s.definition("bad");
    // Records the failure without returning, so the folder is still removed below.
    ADD_FAILURE() << "accepted " << c.text;
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
    EXPECT_NE(what.find(c.field), std::string::npos) << what;
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadSoundDefinitions,
                         ::testing::Values(BadDefinition{"NoFile", R"({"volume": 1})", "'file' is missing"},
                                           BadDefinition{"MissingFile", R"({"file": "nope.wav"})", "file"},
                                           BadDefinition{"OutOfFolder", R"({"file": "../tap.wav"})", "file"},
                                           BadDefinition{"Absolute", R"({"file": "/etc/passwd"})", "file"},
                                           BadDefinition{"Loud", R"({"file": "tap.wav", "volume": 1.5})", "volume"},
                                           BadDefinition{"PitchBackwards", R"({"file": "tap.wav", "pitch": [1.2, 0.9]})",
                                                         "pitch"},
                                           BadDefinition{"NoVoices", R"({"file": "tap.wav", "voices": 0})", "voices"},
                                           BadDefinition{"NegativeGap", R"({"file": "tap.wav", "minGap": -1})", "minGap"},
                                           BadDefinition{"FarInsideNear", R"({"file": "tap.wav", "near": 20, "far": 10})", "far"},
                                           BadDefinition{"Misspelt", R"({"file": "tap.wav", "volumes": 1})", "volumes"},
                                           BadDefinition{"NotJson", R"({"file": )", "bad.json"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundService, UnknownSoundFailsLoudly) {
  Silent s;
  EXPECT_THROW(s.service.play("no_such_sound", &here, 1), std::runtime_error);
}

TEST(SoundService, ASoundsOwnCapMakesItsOldestVoiceGiveWay) {
  Silent s;
  // The cap is read from the definition, so retuning the coin does not break the test.
  const int cap = s.service.definition("coin").voices;
  for (int i = 0; i < 3 * cap; ++i) {
    // The loop index is passed as the frame and serves as a birth mark: it shows later which
    // voices survived.
    EXPECT_TRUE(s.service.play("coin", &here, static_cast<uint64_t>(i)));
    EXPECT_LE(s.service.voices("coin"), cap);
    EXPECT_LE(static_cast<int>(s.device().sounding().size()), cap);
    // Time must move on between plays, or a minimum gap in the definition could refuse the next
    // one.
    s.service.update(1.0 / 60.0);
  }
  // The device counts starts, not voices still sounding. With a cap of 4 that is 12 starts, and
  // any survivors carry frames 8 to 11, hence the bound of twice the cap below.
  EXPECT_EQ(s.device().count("coin"), 3 * cap) << "every coin is heard, the oldest voices cut short";
  // The voices sounding are the newest ones.
  for (const auto& [handle, p] : s.device().sounding()) EXPECT_GE(p.frame, static_cast<uint64_t>(2 * cap));
}

TEST(SoundService, AllVoicesAreCappedAndTheQuietestGivesWay) {
  // A long sound that many may play at once and as often as asked.
  fs::path dir = fs::temp_directory_path() / ("crownhold-sounds-" + std::to_string(::getpid()) + "-cap");
  fs::create_directories(dir);
  fs::copy_file(std::string(CROWNHOLD_ASSET_DIR) + "/sounds/story.wav", dir / "long.wav", fs::copy_options::overwrite_existing);
  // The sound's own cap has to be no lower than kMaxVoices, otherwise it would bite first and the
  // shared cap would never be reached.
  std::ofstream(dir / "long.json") << R"({"file": "long.wav", "voices": 32})";
  Silent s;
  s.service.addSearchDir(dir.string());
  ch::Vec3 far{0.f, 0.f, 60.f};  // quiet: well beyond full volume
  EXPECT_TRUE(s.service.play("long", &far, 0));
  // Taken while only one voice sounds, so the first entry is certain to be the distant one.
  const int quietHandle = s.device().sounding().begin()->first;
  // No update runs between these plays, so no voice can end by running out; a voice that
  // disappears was made to give way.
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(s.service.play("long", &here, 1));
  EXPECT_EQ(s.service.voices(), ch::SoundService::kMaxVoices);
  EXPECT_EQ(static_cast<int>(s.device().sounding().size()), ch::SoundService::kMaxVoices);
  EXPECT_EQ(s.device().sounding().count(quietHandle), 0u) << "the distant, quiet one gave way first";
  EXPECT_EQ(s.device().sounding().begin()->second.frame, 1u);
  fs::remove_all(dir);
}

TEST(SoundService, MinimumGapKeepsASoundFromStartingAgainTooSoon) {
  Silent s;
  const float gap = s.service.definition("level_up").minGap;
  ASSERT_GT(gap, 0.f);
  EXPECT_TRUE(s.service.play("level_up", nullptr, 1));
  EXPECT_FALSE(s.service.play("level_up", nullptr, 1));
  // Half the gap, then 0.6 of it, makes 1.1 gaps since the first start. The refused play in
  // between must not restart the gap, or only 0.6 would have passed and the last play would be
  // refused too.
  s.service.update(gap * 0.5);
  EXPECT_FALSE(s.service.play("level_up", nullptr, 2));
  s.service.update(gap * 0.6);
  EXPECT_TRUE(s.service.play("level_up", nullptr, 3));
  EXPECT_EQ(s.device().count("level_up"), 2);
}

TEST(SoundService, VoicesEndWhenTheirClipHasPlayed) {
  Silent s;
  s.service.play("tap", nullptr, 1);
  EXPECT_EQ(s.service.voices(), 1);
  // The lowest pitch plays the clip slowest, so dividing by it gives the longest a voice can last:
  // a 0.9 second clip at pitch 0.9 takes one second. The extra 0.01 absorbs rounding.
  s.service.update(s.service.clip("tap").seconds() / s.service.definition("tap").pitchMin + 0.01);
  EXPECT_EQ(s.service.voices(), 0);
  EXPECT_TRUE(s.device().sounding().empty());
}

TEST(SoundService, DistanceAttenuatesAndTheSideSetsThePan) {
  Silent s;
  const ch::SoundDefinition& d = s.service.definition("sword");
  // The side positions are about 10.4 from the listener (the root of 100 + 9), which has to stay
  // within the sword's near distance for the full volume check to hold.
  ch::Vec3 left{-10.f, 0.f, 3.f}, right{10.f, 0.f, 3.f}, mid{0.f, 0.f, (d.nearDistance + d.farDistance) / 2},
      beyond{0.f, 0.f, d.farDistance + 1};
  // Just over the minimum gap, so a refusal below can come only from distance.
  const double gap = d.minGap + 0.01;
  ASSERT_TRUE(s.service.play("sword", &left, 1));
  s.service.update(gap);
  ASSERT_TRUE(s.service.play("sword", &right, 2));
  s.service.update(gap);
  ASSERT_TRUE(s.service.play("sword", &mid, 3));
  s.service.update(gap);
  EXPECT_FALSE(s.service.play("sword", &beyond, 4)) << "beyond its far distance nothing is heard";
  const auto& p = s.device().played();
  // Stops the test before the indexing below if a start is missing. The refused play leaves no
  // record, so three entries are right.
  ASSERT_EQ(p.size(), 3u);
  EXPECT_LT(p[0].pan, -0.2f);
  EXPECT_GT(p[1].pan, 0.2f);
  EXPECT_FLOAT_EQ(p[0].gain, d.volume) << "within its near distance at full volume";
  // The remaining fraction of the way is 0.5, and its square is 0.25; a straight-line falloff
  // would give a half and fail here.
  EXPECT_NEAR(p[2].gain, d.volume * 0.25f, 0.02f) << "half way to silence is a quarter of the volume";
  for (const auto& x : p) EXPECT_TRUE(x.pitch >= d.pitchMin - 1.f / 64 && x.pitch <= d.pitchMax + 1.f / 64);
}

TEST(SoundService, SettingsScaleEffectsAndMusicAndMuteSilencesAll) {
  Silent s;
  s.service.setEffectsVolume(0.5f);
  s.service.play("tap", nullptr, 1);
  EXPECT_FLOAT_EQ(s.device().played().back().gain, s.service.definition("tap").volume * 0.5f);
  s.service.playMusic("music_calm", 0.f);
  s.service.setMusicVolume(0.25f);
  // The changed music volume is read from the device only after an update has run.
  s.service.update(0.1);
  // Either slot may hold the loop, so the two gains are added rather than guessing which one is in
  // use.
  EXPECT_FLOAT_EQ(s.device().music(0).gain + s.device().music(1).gain, s.service.definition("music_calm").volume * 0.25f);

  s.service.setMuted(true);
  EXPECT_TRUE(s.device().sounding().empty()) << "what sounded stops";
  // Empties the record of earlier starts, so that anything in it afterwards was started while
  // muted.
  s.device().clear();
  EXPECT_FALSE(s.service.play("tap", nullptr, 2));
  EXPECT_FALSE(s.service.play("chop", &here, 2));
  s.service.update(0.1);
  EXPECT_TRUE(s.device().played().empty());
  EXPECT_EQ(s.device().music(0).gain + s.device().music(1).gain, 0.f);
}

TEST(SoundService, MusicCrossFadesFromOneLoopToTheNext) {
  Silent s;
  s.service.setMusicVolume(1.f);
  s.service.playMusic("music_calm", 2.f);
  // 150 frames are 2.5 seconds, past the end of the two second fade.
  for (int i = 0; i < 150; ++i) s.service.update(1.0 / 60.0);
  // Finds the slot by name, since the test does not rely on which one the service fills first. The
  // next loop must then take the other.
  const int calm = s.device().music(0).name == "music_calm" ? 0 : 1;
  const float full = s.service.definition("music_calm").volume * s.service.headroomGain();
  EXPECT_NEAR(s.device().music(calm).gain, full, 1e-4f);

  s.service.playMusic("music_battle", 2.f);
  EXPECT_EQ(s.device().music(1 - calm).name, "music_battle");
  for (int i = 0; i < 60; ++i) s.service.update(1.0 / 60.0);
  EXPECT_GT(s.device().music(calm).gain, 0.2f * full) << "half way, both are heard";
  EXPECT_GT(s.device().music(1 - calm).gain, 0.2f * full);
  // With the 60 frames before, this makes 130, about 2.17 seconds, so the fade is over.
  for (int i = 0; i < 70; ++i) s.service.update(1.0 / 60.0);
  EXPECT_TRUE(s.device().music(calm).name.empty()) << "the calm loop has faded out and stopped";
  EXPECT_EQ(s.service.music(), "music_battle");
  s.service.playMusic("music_battle", 2.f);
  EXPECT_EQ(s.device().music(1 - calm).name, "music_battle") << "asking again changes nothing";
}

// The loudest moment of a wave fight: the battle music, and every war sound as many times as
// the caps let it sound, all at the listener, each struck so its loudest sample lands on the
// same instant.  Mixed as the sound card mixes them, nothing passes full scale.
TEST(SoundMix, TheLoudestMomentOfAWaveFightDoesNotClip) {
  Silent s;
  s.service.setEffectsVolume(1.f);
  s.service.setMusicVolume(1.f);
  s.service.playMusic("music_battle", 0.f);
  s.service.update(0.01);
  const char* war[] = {"sword", "hit", "bow", "fall", "catapult", "ballista", "tower_shot", "spell", "wave", "coin", "pickup"};
  // The fight builds up, each sound as often as its gap lets it, until every voice sounds.
  for (int frame = 0; frame < 120 && s.service.voices() < ch::SoundService::kMaxVoices; ++frame) {
    for (const char* n : war) s.service.play(n, &here, static_cast<uint64_t>(frame));
    s.service.update(1.0 / 60.0);
  }
  ASSERT_EQ(s.service.voices(), ch::SoundService::kMaxVoices) << "every voice the caps allow";

  const int rate = 44100;
  std::vector<ch::MixVoice> voices;
  // Half a second in, sample 22050.
  int64_t at = rate / 2;  // the moment every peak lands on
  // Resamples at the voice's own pitch first, because pitch moves the peak: played faster, it
  // comes sooner. Comparing absolute values lets a negative trough count as the loudest sample.
  auto peakIndex = [&](const ch::SoundClip& c, float pitch) {
    auto r = ch::resampleClip(c, rate, pitch);
    return static_cast<int64_t>(
        std::max_element(r.begin(), r.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }) - r.begin());
  };
  for (const auto& [handle, p] : s.device().sounding()) {
    const ch::SoundClip& c = s.service.clip(p.name);
    // Starting each voice its peak's offset before the shared moment lines the peaks up. A peak at
    // sample 30000 gives a start of -7950, so a start may be negative.
    voices.push_back({&c, p.gain, p.pan, p.pitch, at - peakIndex(c, p.pitch)});
  }
  const int slot = s.device().music(0).name.empty() ? 1 : 0;
  const ch::SoundClip& music = s.service.clip("music_battle");
  voices.push_back({&music, s.device().music(slot).gain, 0.f, 1.f, at - peakIndex(music, 1.f)});

  ch::MixResult mix = ch::mixVoices(voices, rate, rate);
  EXPECT_EQ(mix.clipped, 0) << "peak " << mix.peak;
  EXPECT_LE(mix.peak, 32767);
  EXPECT_GT(mix.peak, 8192) << "the fight is still loud: above a quarter of full scale";
  EXPECT_LT(s.service.headroomGain(), 1.f) << "so many voices need turning down together";

  // Once the fight is over the mix comes back up to full.
  for (int i = 0; i < 600; ++i) s.service.update(1.0 / 60.0);
  // Ten seconds outlast every effect, given the 2.5 second limit checked above. The battle loop is
  // still playing, so music does not count as a voice.
  EXPECT_EQ(s.service.voices(), 0);
  EXPECT_FLOAT_EQ(s.service.headroomGain(), 1.f);
}

}  // namespace
