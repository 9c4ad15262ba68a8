#include "platform/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "text_files.h"

namespace fs = std::filesystem;
using ch::PreferenceStore;

namespace {

// Files in `dir` whose name starts with `prefix`.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
  // The order of directory entries is unspecified, so callers compare the count or index a result
  // they expect to be single. A missing directory throws and fails the test.
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

// Both texts must occur in the same problem; a path in one problem and the reason in another do
// not count.
bool anyProblemMentions(const PreferenceStore& s, const std::string& a, const std::string& b = "") {
  for (const auto& p : s.problems())
    if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
  return false;
}

// Gives each test its own root. dir_ is named but not created, so the first store opened on it has
// to make the directory itself.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer, and root_ may be
    // taken from it only afterwards.
    std::string tmpl = (fs::temp_directory_path() / "crownhold-prefs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    dir_ = root_ / "save";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path record() const { return dir_ / "progress.json"; }
  fs::path backup() const { return dir_ / "progress.json.bak"; }

  // The coin value a store finds when `file` is the only record in a directory, or
  // nullopt when it reports a problem.
  std::optional<int> coinInRecordFile(const fs::path& file) {
    // A fresh directory per call, without a previous copy, keeps a fallback from hiding damage in
    // the file. Opening a copy also leaves the files under test untouched. A good record without
    // the key yields -1, not nullopt.
    fs::path solo = root_ / ("solo" + std::to_string(++solos_));
    fs::create_directories(solo);
    fs::copy_file(file, solo / "progress.json");
    PreferenceStore s(solo.string());
    if (!s.problems().empty()) return std::nullopt;
    return s.getInt("coin", -1);
  }

  // Two generations on disk: the record holds coin 2, its previous copy coin 1.
  void writeTwoGenerations() {
    // The second flush turns the coin 1 record into the previous copy. A failed ASSERT here leaves
    // only this helper, not the calling test.
    PreferenceStore s(dir_.string());
    s.setInt("coin", 1);
    ASSERT_TRUE(s.flush());
    s.setInt("coin", 2);
    ASSERT_TRUE(s.flush());
  }

  fs::path root_, dir_;
  int solos_ = 0;
};

TEST_F(PreferenceStoreTest, StoredZeroIsPresentAndMissingKeyGivesFallback) {
  {
    // Nothing is flushed in this block: the values reach the disk when the store is destroyed at
    // its end, and the second store must find them there.
    PreferenceStore s(dir_.string());
    EXPECT_TRUE(s.persistent());
    EXPECT_FALSE(s.hasKey("coin"));
    EXPECT_EQ(s.getInt("coin", 25), 25);
    EXPECT_EQ(s.getFloat("playerdmg", 1.f), 1.f);
    s.setInt("coin", 0);
    s.setFloat("playerdmg", 0.f);
    EXPECT_TRUE(s.hasKey("coin"));
    // The fallback 25 differs from the stored 0, so a store that took zero for absent would be
    // caught.
    EXPECT_EQ(s.getInt("coin", 25), 0);
    EXPECT_EQ(s.getFloat("playerdmg", 1.f), 0.f);
  }
  PreferenceStore again(dir_.string());
  EXPECT_TRUE(again.hasKey("coin"));
  EXPECT_EQ(again.getInt("coin", 25), 0);
  EXPECT_EQ(again.getFloat("playerdmg", 1.f), 0.f);
  EXPECT_FALSE(again.hasKey("wood"));
  EXPECT_FALSE(again.hasKey("Coin")) << "keys are case-sensitive";
}

TEST_F(PreferenceStoreTest, IntegerAndRealAreDistinctTypes) {
  PreferenceStore s(dir_.string());
  s.setInt("n", 3);
  s.setFloat("r", 1.2f);
  EXPECT_EQ(s.getFloat("n"), 3.f);
  EXPECT_EQ(s.getInt("r"), 1);
  auto e = s.entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].first, "n");
  EXPECT_TRUE(std::holds_alternative<int>(e[0].second));
  EXPECT_TRUE(std::holds_alternative<float>(e[1].second));
  // The last write decides the type.
  s.setFloat("n", 2.5f);
  EXPECT_TRUE(std::holds_alternative<float>(s.entries()[0].second));
  EXPECT_EQ(s.getInt("n"), 2);

  struct Case {
    float stored;
    int expected;
  };
  const Case cases[] = {{1.9f, 1},
                        {-1.9f, -1},
                        {3e9f, INT_MAX},
                        {-3e9f, INT_MIN},
                        {std::numeric_limits<float>::infinity(), INT_MAX},
                        {std::numeric_limits<float>::quiet_NaN(), 77}};
  for (const Case& c : cases) {
    s.setFloat("x", c.stored);
    EXPECT_EQ(s.getInt("x", 77), c.expected) << c.stored;
  }
}

TEST_F(PreferenceStoreTest, ValuesAndTypesSurviveARestart) {
  const float inf = std::numeric_limits<float>::infinity();
  {
    PreferenceStore s(dir_.string());
    s.setInt("coin", 25);
    s.setInt("woodworker", -1);
    s.setInt("max", INT_MAX);
    s.setInt("min", INT_MIN);
    s.setFloat("playerdmg", 1.2f);
    s.setFloat("tiny", 7.0385307e-26f);
    s.setFloat("negzero", -0.f);
    s.setFloat("inf", inf);
    s.setFloat("neginf", -inf);
    s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.setFloat("whole", 3.f);
    // No flush: an ordinary exit (destruction) writes the record.
  }
  PreferenceStore s(dir_.string());
  EXPECT_TRUE(s.problems().empty()) << s.problems().front();
  EXPECT_EQ(s.getInt("coin"), 25);
  EXPECT_EQ(s.getInt("woodworker"), -1);
  EXPECT_EQ(s.getInt("max"), INT_MAX);
  EXPECT_EQ(s.getInt("min"), INT_MIN);
  EXPECT_EQ(s.getFloat("playerdmg"), 1.2f);
  EXPECT_EQ(s.getFloat("tiny"), 7.0385307e-26f);
  EXPECT_TRUE(std::signbit(s.getFloat("negzero")));
  EXPECT_EQ(s.getFloat("inf"), inf);
  EXPECT_EQ(s.getFloat("neginf"), -inf);
  EXPECT_TRUE(std::isnan(s.getFloat("nan")));
  for (const auto& [key, value] : s.entries())
    EXPECT_EQ(std::holds_alternative<float>(value), key != "coin" && key != "woodworker" && key != "max" && key != "min") << key;
  EXPECT_NE(readFile(record()).find("\"playerdmg\""), std::string::npos);
}

TEST_F(PreferenceStoreTest, WritesAtMostOncePerSecondWhileAValueChangesEveryFrame) {
  PreferenceStore s(dir_.string());
  std::vector<double> writeTimes;
  int frame = 0;
  for (; frame < 600; ++frame) {  // ten seconds at 60 frames a second
    double now = frame / 60.0;
    s.setInt("coin", frame);
    std::uint64_t before = s.writeCount();
    s.tick(now);
    s.waitForWrite();  // the write runs on the store's own thread
    if (s.writeCount() != before) writeTimes.push_back(now);
  }
  ASSERT_GE(writeTimes.size(), 9u);
  EXPECT_LE(writeTimes.size(), 10u);
  for (std::size_t i = 1; i < writeTimes.size(); ++i) EXPECT_GE(writeTimes[i] - writeTimes[i - 1], 1.0);
  {
    // The disk is at most a second behind.
    PreferenceStore reader(dir_.string());
    EXPECT_GE(reader.getInt("coin"), 599 - 60);
    EXPECT_LT(reader.getInt("coin"), 599);
  }
  // The pending change goes out at the next due tick; with nothing changed, nothing is written.
  s.tick(20.0);
  s.waitForWrite();
  std::uint64_t settled = s.writeCount();
  for (int i = 0; i < 300; ++i) s.tick(21.0 + i / 60.0);
  s.setInt("coin", 599);  // same value again
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(s.writeCount(), settled);
  PreferenceStore reader(dir_.string());
  EXPECT_EQ(reader.getInt("coin"), 599);
}

// Each way a record can be damaged: the file is set aside byte for byte, the problem names
// the file and what is wrong, and the previous good copy is used.
TEST_F(PreferenceStoreTest, DamagedRecordIsSetAsideAndThePreviousCopyIsUsed) {
  struct Case {
    const char* name;
    std::string (*damage)(const std::string&);
    const char* reported;
  };
  const Case cases[] = {
      {"truncated", [](const std::string& b) { return b.substr(0, b.size() / 2); }, "not valid JSON"},
      {"empty", [](const std::string&) { return std::string(); }, "empty"},
      {"garbage", [](const std::string&) { return std::string("\x7f\xff\x00 coin=2", 10); }, "not valid JSON"},
      {"bad checksum", [](const std::string& b) { return replaced(b, "\"value\": 2", "\"value\": 9"); }, "checksum mismatch"},
      {"wrong version", [](const std::string& b) { return replaced(b, "\"version\": 1", "\"version\": 7"); }, "format version 7"},
      {"not a record", [](const std::string&) { return std::string("{\"coin\": 2}"); }, "not a progress record"},
      // Numbers beyond the range of their type, checked before the checksum can be.
      {"integer of 40 digits",
       [](const std::string& b) { return replaced(b, "\"value\": 2", "\"value\": 1234567890123456789012345678901234567890"); },
       "a number outside the range"},
      {"real beyond a float", [](const std::string& b) { return replaced(b, "\"value\": 2", "\"value\": 1e39"); },
       "number overflow parsing '1e39'"},
      {"real beyond a double", [](const std::string& b) { return replaced(b, "\"value\": 2", "\"value\": -1e400"); },
       "number overflow parsing '-1e400'"},
      // Behind a right checksum: every value is checked for its type's range.
      {"signed integer beyond 32 bits",
       [](const std::string& b) {
         return *PreferenceStore::signedRecordForTesting(replaced(b, "\"value\": 2", "\"value\": 3000000000"));
       },
       "outside the 32-bit integer range"},
      {"signed real written as text",
       [](const std::string& b) {
         return *PreferenceStore::signedRecordForTesting(
             replaced(replaced(b, "\"int\"", "\"real\""), "\"value\": 2", "\"value\": \"2\""));
       },
       "a real entry needs a number"},
      {"key twice", [](const std::string& b) { return replaced(b, "\"entries\": {", "\"entries\": {\"coin\": 1, "); },
       "written twice"},
      {"nested a million deep",
       [](const std::string& b) { return replaced(b, "\"value\": 2", "\"value\": " + std::string(1000000, '[')); },
       "nested more than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    writeTwoGenerations();
    const std::string damaged = c.damage(readFile(record()));
    writeFile(record(), damaged);
    {
      PreferenceStore s(dir_.string());
      EXPECT_EQ(s.getInt("coin"), 1) << "the previous copy is used";
      EXPECT_TRUE(anyProblemMentions(s, record().string(), c.reported));
      EXPECT_TRUE(anyProblemMentions(s, "previous copy"));
      auto aside = filesStartingWith(dir_, "progress.json.damaged-");
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(readFile(aside[0]), damaged);
      // Play goes on and is saved; the damaged file is left alone.
      s.setInt("coin", 5);
      EXPECT_TRUE(s.flush());
      EXPECT_EQ(readFile(aside[0]), damaged);
    }
    PreferenceStore next(dir_.string());
    EXPECT_TRUE(next.problems().empty());
    EXPECT_EQ(next.getInt("coin"), 5);
    EXPECT_EQ(filesStartingWith(dir_, "progress.json.damaged-").size(), 1u);
  }
}

TEST_F(PreferenceStoreTest, NewRecordOnlyWhenBothCopiesAreDamaged) {
  writeTwoGenerations();
  const std::string damagedRecord = "{\"format\": \"crownhold-progress\", \"vers";
  const std::string damagedBackup = "garbage";
  writeFile(record(), damagedRecord);
  writeFile(backup(), damagedBackup);
  PreferenceStore s(dir_.string());
  EXPECT_TRUE(s.entries().empty());
  EXPECT_TRUE(anyProblemMentions(s, record().string(), "damaged"));
  EXPECT_TRUE(anyProblemMentions(s, backup().string(), "damaged"));
  EXPECT_TRUE(anyProblemMentions(s, "new empty record"));
  // Setting both files aside leaves their names free, and the new empty record exists only in
  // memory until the first write.
  EXPECT_FALSE(fs::exists(record()));
  EXPECT_FALSE(fs::exists(backup()));
  // at throws when no file matches, so a missing file fails the test instead of reading past an
  // empty vector.
  EXPECT_EQ(readFile(filesStartingWith(dir_, "progress.json.damaged-").at(0)), damagedRecord);
  EXPECT_EQ(readFile(filesStartingWith(dir_, "progress.json.bak.damaged-").at(0)), damagedBackup);
  s.setInt("coin", 3);
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(coinInRecordFile(record()), 3);
}

TEST_F(PreferenceStoreTest, DamagedPreviousCopyIsSetAsideBeforeItCouldBeReplaced) {
  writeTwoGenerations();
  // This is valid JSON but no progress record, and the record beside it is still good, so coin
  // must stay 2.
  writeFile(backup(), "{}");
  PreferenceStore s(dir_.string());
  EXPECT_EQ(s.getInt("coin"), 2);
  EXPECT_TRUE(anyProblemMentions(s, backup().string(), "damaged"));
  s.setInt("coin", 4);
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(readFile(filesStartingWith(dir_, "progress.json.bak.damaged-").at(0)), "{}");
  // The write moved the coin 2 record into the place of the previous copy, which the damaged file
  // had already left.
  EXPECT_EQ(coinInRecordFile(backup()), 2);
}

TEST_F(PreferenceStoreTest, MissingRecordFallsBackToThePreviousCopy) {
  writeTwoGenerations();
  fs::remove(record());
  PreferenceStore s(dir_.string());
  EXPECT_EQ(s.getInt("coin"), 1);
  EXPECT_TRUE(anyProblemMentions(s, backup().string(), "missing"));
  // No value was set, yet this flush has to write because the record itself is gone; compare the
  // flush above that writes nothing when the disk is up to date.
  EXPECT_TRUE(s.flush());  // puts the record back
  EXPECT_EQ(coinInRecordFile(record()), 1);
}

TEST_F(PreferenceStoreTest, UnwritableDirectoryKeepsPlayInMemory) {
  writeFile(root_ / "plainfile", "x");
  // The first path runs through a regular file and the second lies in /proc, where no directory
  // can be made. Both fail even for root, which permission bits would not ensure.
  const std::string dirs[] = {(root_ / "plainfile" / "save").string(), "/proc/crownhold-prefs-test"};
  for (const std::string& dir : dirs) {
    SCOPED_TRACE(dir);
    PreferenceStore s(dir);
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(anyProblemMentions(s, dir, "memory only"));
    s.setInt("coin", 7);
    s.tick(5.0);
    EXPECT_EQ(s.getInt("coin"), 7);
    EXPECT_FALSE(s.flush()) << "nothing reached the disk";
    EXPECT_EQ(s.writeCount(), 0u);
    EXPECT_TRUE(s.hasUnsavedChanges());
    EXPECT_NE(s.lastWriteError().find(dir), std::string::npos) << s.lastWriteError();
    EXPECT_FALSE(s.startNewRecord()) << "a new game cannot start where nothing can be kept";
  }
}

// A kill at any step of a write leaves a loadable record, old or new, and a loadable
// previous copy; the next run writes normally.
TEST_F(PreferenceStoreTest, CrashAtAnyStepOfAWriteLeavesTheOldOrTheNewRecord) {
  for (int step = 1; step <= 6; ++step) {
    SCOPED_TRACE("crash after step " + std::to_string(step));
    fs::remove_all(dir_);
    writeTwoGenerations();
    // Held by pointer so that it can outlive the restarted store and be destroyed at a chosen
    // moment below.
    auto dying = std::make_unique<PreferenceStore>(dir_.string());
    dying->setInt("coin", 3);
    dying->crashAfterWriteStepForTesting(step);
    EXPECT_FALSE(dying->flush());

    // Before the write the record holds 2 and the previous copy 1. Up to step 3 both are
    // unchanged; from step 4 the previous copy holds 2; from step 5 the record holds 3. At step 4
    // both therefore hold 2, and at no step is either one missing.
    const int expected = step >= 5 ? 3 : 2;
    EXPECT_EQ(coinInRecordFile(record()), expected);
    ASSERT_TRUE(fs::exists(backup()));
    EXPECT_EQ(coinInRecordFile(backup()), step >= 4 ? 2 : 1);
    {
      PreferenceStore restarted(dir_.string());
      EXPECT_TRUE(restarted.problems().empty());
      EXPECT_EQ(restarted.getInt("coin"), expected);
      EXPECT_TRUE(filesStartingWith(dir_, "progress.json.damaged").empty());
      // Checked before the next write, so opening the store must already have cleared a temporary
      // file left by the cut-short one.
      EXPECT_FALSE(fs::exists(dir_ / "progress.json.tmp"));
      restarted.setInt("coin", 4);
      EXPECT_TRUE(restarted.flush());
      // A complete write leaves no name of its own behind, even when the cut-short one had
      // already made the previous copy a link to the record.
      EXPECT_FALSE(fs::exists(dir_ / "progress.json.tmp"));
      EXPECT_FALSE(fs::exists(dir_ / "progress.json.bak.tmp"));
    }
    // Its coin 3 was never flushed successfully, and an ordinary destructor would write it now,
    // over the 4 from the restarted store.
    dying.reset();  // a dead process writes nothing more
    EXPECT_EQ(coinInRecordFile(record()), 4);
    // The restarted store's write made the record it had loaded the previous copy: 2 for steps 1
    // to 4, 3 for steps 5 and 6.
    EXPECT_EQ(coinInRecordFile(backup()), expected);
  }
}

// The writer thread is killed for real (SIGKILL of the whole process) while it is in the
// middle of a write: stopped at each step of it, and at random moments of a run that saves
// every tick.  The record on disk is always a good one, the previous or the new.
TEST_F(PreferenceStoreTest, KilledWhileTheWriterThreadIsMidWriteLeavesTheOldOrTheNewRecord) {
  auto killChild = [](pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  };
  for (int step = 1; step <= 6; ++step) {
    SCOPED_TRACE("killed after step " + std::to_string(step));
    fs::remove_all(dir_);
    writeTwoGenerations();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child: a tick hands coin 3 to the writer thread, which stops at `step`.
      ::close(ready[0]);
      PreferenceStore s(dir_.string());
      const std::thread::id game = std::this_thread::get_id();
      s.onWriteStepForTesting([&](int at) {
        if (at != step) return;
        const char on = std::this_thread::get_id() == game ? 'g' : 'w';
        if (::write(ready[1], &on, 1) != 1) ::_exit(3);
        for (;;) ::pause();
      });
      s.setInt("coin", 3);
      s.tick(100.0);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char on = 0;
    pollfd p{ready[0], POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1) << "the writer never reached the step";
    ASSERT_EQ(::read(ready[0], &on, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(on, 'w') << "the write ran on the game thread";
    ASSERT_TRUE(killChild(pid));
    const int expected = step >= 5 ? 3 : 2;
    EXPECT_EQ(coinInRecordFile(record()), expected);
    EXPECT_EQ(coinInRecordFile(backup()), step >= 4 ? 2 : 1);
    PreferenceStore restarted(dir_.string());
    EXPECT_TRUE(restarted.problems().empty());
    EXPECT_EQ(restarted.getInt("coin"), expected);
  }
  // A store saving at every tick, killed at random moments.
  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(dir_);
    writeTwoGenerations();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      PreferenceStore s(dir_.string());
      for (int i = 3;; ++i) {
        s.setInt("coin", i);
        s.tick(static_cast<double>(i) * 2.0);  // every tick is due
        ::usleep(200);
      }
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(2000, 40000)(random));
    ASSERT_TRUE(killChild(pid));
    const std::optional<int> coin = coinInRecordFile(record());
    ASSERT_TRUE(coin.has_value()) << "the record does not load";
    EXPECT_GE(*coin, 2);
    const std::optional<int> previous = coinInRecordFile(backup());
    ASSERT_TRUE(previous.has_value()) << "the previous copy does not load";
    EXPECT_LE(*previous, *coin);
    PreferenceStore restarted(dir_.string());
    EXPECT_TRUE(restarted.problems().empty());
    EXPECT_EQ(restarted.getInt("coin"), *coin);
  }
}

// A write on the writer thread does not hold up the game thread; changes made while it is
// out are kept for the next one, and flush() waits for it and writes the rest.
TEST_F(PreferenceStoreTest, ChangesMadeDuringAWriteGoOutWithTheNext) {
  PreferenceStore s(dir_.string());
  std::mutex gate;
  gate.lock();
  s.onWriteStepForTesting([&](int at) {
    if (at != 2) return;
    gate.lock();  // held until the game thread lets it go
    gate.unlock();
  });
  s.setInt("coin", 1);
  s.tick(5.0);
  s.setInt("coin", 2);  // while the write of coin 1 waits
  s.tick(5.1);
  EXPECT_EQ(s.writeCount(), 0u);
  EXPECT_TRUE(s.hasUnsavedChanges());
  gate.unlock();
  s.waitForWrite();
  EXPECT_EQ(s.writeCount(), 1u);
  EXPECT_EQ(coinInRecordFile(record()), 1);
  EXPECT_TRUE(s.hasUnsavedChanges()) << "coin 2 came after the record was handed over";
  EXPECT_TRUE(s.flush());
  EXPECT_FALSE(s.hasUnsavedChanges());
  EXPECT_EQ(coinInRecordFile(record()), 2);
}

TEST_F(PreferenceStoreTest, StartNewRecordSetsTheOldOneAsideWithItsLatestValues) {
  writeTwoGenerations();
  PreferenceStore s(dir_.string());
  s.setInt("coin", 40);  // not yet written
  // The pending 40 is written first, which moves 2 into the previous copy; only then are both
  // files set aside. That is why the checks below find 40 and 2, not 2 and 1.
  ASSERT_TRUE(s.startNewRecord());
  EXPECT_TRUE(s.entries().empty());
  EXPECT_FALSE(fs::exists(record()));
  EXPECT_FALSE(fs::exists(backup()));
  auto old = filesStartingWith(dir_, "progress.json.old-");
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(coinInRecordFile(old[0]), 40);
  ASSERT_EQ(filesStartingWith(dir_, "progress.json.bak.old-").size(), 1u);
  EXPECT_EQ(coinInRecordFile(filesStartingWith(dir_, "progress.json.bak.old-")[0]), 2);

  s.setInt("wood", 1);
  ASSERT_TRUE(s.flush());
  // A second new game in the same second keeps both earlier records.
  ASSERT_TRUE(s.startNewRecord());
  EXPECT_EQ(filesStartingWith(dir_, "progress.json.old-").size(), 2u);
  PreferenceStore fresh(dir_.string());
  EXPECT_TRUE(fresh.entries().empty());
  // Having neither file is an ordinary first start, not a missing record to report.
  EXPECT_TRUE(fresh.problems().empty());
}

TEST(PreferenceStoreDirectory, FollowsXdgDataHomeElseHome) {
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) ::setenv(name, v->c_str(), 1);
    else ::unsetenv(name);
  };
  auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(PreferenceStore::defaultDirectory(), "/data/xdg/crownhold");
  ::setenv("XDG_DATA_HOME", "relative/xdg", 1);
  EXPECT_EQ(PreferenceStore::defaultDirectory(), "/home/player/.local/share/crownhold");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(PreferenceStore::defaultDirectory(), "/home/player/.local/share/crownhold");
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

}  // namespace
