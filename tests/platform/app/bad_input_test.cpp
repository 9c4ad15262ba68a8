// Bad input through the real executable, as a hostile or unlucky player gives it: damaged
// saves, odd files in the save's place, values at the edge of their range, limits that mean
// nothing, files nested or listed beyond reason, a full disk.  Each case says what is wrong
// and where, leaves with the status its command earns, and loses nothing already saved.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "game/binary_run.h"
#include "platform/prefs/preference_store.h"
#include "progress/levelloader.h"
#include "text_files.h"

namespace fs = std::filesystem;

namespace {

// Objects in the one long list of the parsing case: in the optimised build, enough that a
// parse growing with the square of the list would take far longer than its time limit; the
// unoptimised sanitizer build checks the message on a shorter list.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLongList = 40000;
#else
constexpr int kLongList = 320000;
#endif

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::vector<fs::path> damagedCopies(const fs::path& save) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(save))
    if (e.path().filename().string().rfind("progress.json.damaged-", 0) == 0) out.push_back(e.path());
  return out;
}

// One bad input.  In `args`, {save} stands for --save-dir of the case's save directory and
// {dir} for the case's scratch directory.
struct BadInput {
  std::string name = {};
  std::function<void(const fs::path& dir)> prepare = {};
  std::string args = {};
  int code = 0;                                                                 // the exit status
  std::vector<std::string> says = {};                                           // in the output, with {dir} expanded
  std::function<void(const fs::path& dir, const std::string& out)> check = {};  // nothing lost
  std::string shellPrefix = {};
  int seconds = 60;
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

std::string expand(std::string s, const fs::path& dir) {
  for (size_t at; (at = s.find("{save}")) != std::string::npos;) s.replace(at, 6, "--save-dir " + (dir / "save").string());
  for (size_t at; (at = s.find("{dir}")) != std::string::npos;) s.replace(at, 5, dir.string());
  return s;
}

BinaryRun game(const fs::path& dir, const std::string& args) { return runGameWithin(60, expand(args, dir)); }

// Two generations of a save: the previous copy holds coin 9, the record coin 10.
void twoGenerations(const fs::path& dir) {
  ASSERT_EQ(game(dir, "set coin 9 {save}").code, 0);
  ASSERT_EQ(game(dir, "set coin 10 {save}").code, 0);
}

std::string savedValue(const fs::path& dir, const std::string& key) {
  const std::string out = game(dir, "show-progress {save}").out;
  const size_t at = out.find(key + " ");
  return at == std::string::npos ? std::string() : out.substr(at + key.size() + 1, out.find('\n', at) - at - key.size() - 1);
}

// The hero chops a tree (a recorded play): 12 logs reach the stockpile by frame 480.
const std::string kChop = "--headless --quiet --scene scenes/meadow.json --frames 500 --replay " +
                          std::string(CROWNHOLD_TEST_FIXTURES) + "/replays/meadow_chop.jsonl {save}";

std::vector<BadInput> cases() {
  std::vector<BadInput> out;

  // A record whose numbers are beyond their type: moved aside, the previous copy used, and
  // every command goes on from it.  The problem is told once.
  const std::pair<const char*, const char*> outOfRange[] = {
      {"real_1e39", "1e39"}, {"real_1e400", "1e400"}, {"integer_40_digits", "1234567890123456789012345678901234567890"}};
  const std::pair<const char*, const char*> commands[] = {{"play", "--headless --frames 1 --quiet {save}"},
                                                          {"show_progress", "show-progress {save}"},
                                                          {"set", "set wood 3 {save}"},
                                                          {"new_game", "new-game {save}"}};
  for (const auto& [valueName, value] : outOfRange)
    for (const auto& [commandName, command] : commands) {
      const std::string v = value;
      const std::string cmd = commandName;
      out.push_back({std::string("record_") + valueName + "_" + commandName,
                     [v](const fs::path& dir) {
                       twoGenerations(dir);
                       const fs::path record = dir / "save" / "progress.json";
                       writeFile(record, replaced(readFile(record), "\"value\": 10", "\"value\": " + v));
                     },
                     command,
                     0,
                     {"{dir}/save/progress.json is damaged", "number", "previous copy"},
                     [v, cmd](const fs::path& dir, const std::string& text) {
                       EXPECT_EQ(count(text, "is damaged"), 1u) << "told once";
                       auto aside = damagedCopies(dir / "save");
                       ASSERT_EQ(aside.size(), 1u);
                       EXPECT_NE(readFile(aside[0]).find("\"value\": " + v), std::string::npos) << "kept as it was";
                       if (cmd != "new_game") {
                         EXPECT_EQ(savedValue(dir, "coin"), "9");
                       }
                     }});
    }

  // Something other than a file in the record's place: refused at once, never waited on.
  for (const char* kind : {"fifo", "directory"}) {
    const std::string k = kind;
    out.push_back({std::string("record_is_a_") + kind,
                   [k](const fs::path& dir) {
                     twoGenerations(dir);
                     const fs::path record = dir / "save" / "progress.json";
                     fs::remove(record);
                     if (k == "fifo") ASSERT_EQ(::mkfifo(record.c_str(), 0644), 0);
                     else fs::create_directory(record);
                   },
                   "show-progress {save}",
                   0,
                   {"{dir}/save/progress.json is damaged", k == "fifo" ? "not a regular file (a FIFO)" : "a directory", "coin 9"},
                   nullptr,
                   "",
                   20});
  }

  // Stockpiles at the top of their range stay there.
  out.push_back({"wood_at_the_top_then_chop",
                 [](const fs::path& dir) { ASSERT_EQ(game(dir, "set wood 2147483647 {save}").code, 0); },
                 kChop,
                 0,
                 {},
                 [](const fs::path& dir, const std::string&) { EXPECT_EQ(savedValue(dir, "wood"), "2147483647"); }});

  // Every saved value at an edge of its range: the game plays on (the sanitizer build checks
  // each sum on the way), and stockpiles stay at the edge.
  for (const bool top : {true, false}) {
    out.push_back(
        {top ? "every_key_at_the_top_then_chop" : "every_key_at_the_bottom_then_chop",
         [top](const fs::path& dir) {
           ch::PreferenceStore store((dir / "save").string());
           for (const auto& row : LevelLoader::table()) {
             if (row.isReal) store.setFloat(std::string(row.key), top ? 3e38f : -3e38f);
             else store.setInt(std::string(row.key), top ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min());
           }
           ASSERT_TRUE(store.flush());
         },
         kChop, 0,
         top ? std::vector<std::string>{"coin 2147483647 wood 2147483647 stone 2147483647 fish 2147483647 level 2147483647"}
             : std::vector<std::string>{"wood -2147483636"}});
  }

  // Reals beyond what the save holds are refused, and the save is left as it was.
  for (const char* v : {"1e400", "-1e400", "1e39", "1e-50"}) {
    out.push_back({std::string("set_playerdmg_") + v,
                   [](const fs::path& dir) { ASSERT_EQ(game(dir, "set coin 3 {save}").code, 0); },
                   std::string("set playerdmg ") + v + " {save}",
                   2,
                   {std::string("'playerdmg' holds a real number; '") + v + "'"},
                   [](const fs::path& dir, const std::string&) {
                     EXPECT_EQ(savedValue(dir, "coin"), "3");
                     EXPECT_EQ(savedValue(dir, "playerdmg"), "");
                   }});
  }
  out.push_back(
      {"set_coin_beyond_int", nullptr, "set coin 2147483648 {save}", 2, {"outside the range -2147483648 to 2147483647"}});

  // Values that look like options reach the value check, which names the key and the value.
  for (const auto& [name, v] :
       {std::pair{"minus_inf", "-inf"}, std::pair{"minus_nan", "-nan"}, std::pair{"double_minus_5", "--5"}}) {
    const std::string value = v;
    out.push_back({std::string("set_coin_") + name,
                   [](const fs::path& dir) { ASSERT_EQ(game(dir, "set coin 3 {save}").code, 0); },
                   "set coin " + value + " {save}",
                   2,
                   {"'coin' holds an integer; '" + value + "'"},
                   [](const fs::path& dir, const std::string&) { EXPECT_EQ(savedValue(dir, "coin"), "3"); }});
  }
  out.push_back({"set_negative_coin_then_save_dir",
                 nullptr,
                 "set coin -5 {save}",
                 0,
                 {"coin -5"},
                 [](const fs::path& dir, const std::string&) { EXPECT_EQ(savedValue(dir, "coin"), "-5"); }});
  out.push_back({"set_without_value", nullptr, "set coin {save}", 2, {"value is required"}});
  out.push_back({"set_a_word_too_many", nullptr, "set coin 5 6 {save}", 2, {"6"}, [](const fs::path& dir, const std::string&) {
                   EXPECT_EQ(savedValue(dir, "coin"), "");
                 }});
  out.push_back(
      {"scene_empty",
       nullptr,
       "--headless --frames 1 --scene '' {save}",
       2,
       {"--scene", "the scene path is empty"},
       [](const fs::path&, const std::string& text) { EXPECT_EQ(text.find("frames"), text.find("--frames")) << text; }});

  // Limits: nothing that rounds to "no limit", nothing that means nothing.
  for (const char* v : {"nan", "inf", "-1", "0", "1e300"})
    out.push_back({std::string("seconds_") + v,
                   nullptr,
                   std::string("--headless --seconds ") + v + " {save}",
                   2,
                   {"--seconds", std::string("'") + v + "'"}});
  for (const char* v : {"1e-9", "0.001"})
    out.push_back({std::string("seconds_tiny_") + v,
                   nullptr,
                   std::string("--headless --seconds ") + v + " {save}",
                   0,
                   {": 1 frames"},
                   nullptr,
                   "",
                   20});
  out.push_back({"frames_0",
                 nullptr,
                 "--headless --frames 0 {save}",
                 2,
                 {"'0' is not a number of frames"},
                 [](const fs::path&, const std::string& text) { EXPECT_EQ(text.find("1797"), std::string::npos) << text; }});
  for (const char* v : {"-1", "18446744073709551616", "12abc"})
    out.push_back({std::string("seed_") + v,
                   nullptr,
                   std::string("--headless --frames 1 --seed ") + v + " {save}",
                   2,
                   {std::string("'") + v + "' is not a seed"}});

  // A save directory that is a file: every command says so and fails; the file is untouched.
  for (const char* cmd : {"new-game", "show-progress", "set coin 1"}) {
    out.push_back({std::string("save_dir_is_a_file_") + std::string(cmd).substr(0, std::string(cmd).find(' ')),
                   [](const fs::path& dir) { writeFile(dir / "plain", "not a directory"); },
                   std::string(cmd) + " --save-dir {dir}/plain",
                   1,
                   {"{dir}/plain", "cannot be used"},
                   [](const fs::path& dir, const std::string& text) {
                     EXPECT_EQ(text.find("a new game starts"), std::string::npos);
                     EXPECT_EQ(readFile(dir / "plain"), "not a directory");
                   }});
  }

  out.push_back({"save_dir_is_a_file_play",
                 [](const fs::path& dir) { writeFile(dir / "plain", "not a directory"); },
                 "--headless --frames 1 --save-dir {dir}/plain",
                 1,
                 {"could not be saved to {dir}/plain/progress.json: cannot use directory {dir}/plain"},
                 [](const fs::path& dir, const std::string&) { EXPECT_EQ(readFile(dir / "plain"), "not a directory"); }});

  // A full disk (no file may grow): the session's progress cannot be kept, and the run says
  // where and fails; the record on disk is the one from before.
  const std::string fullDisk = "trap '' XFSZ; ulimit -f 0; ";
  out.push_back({"disk_full_play",
                 [](const fs::path& dir) { ASSERT_EQ(game(dir, "set coin 31 {save}").code, 0); },
                 kChop,
                 1,
                 {"could not be saved to {dir}/save/progress.json"},
                 [](const fs::path& dir, const std::string&) {
                   EXPECT_EQ(savedValue(dir, "coin"), "31");
                   EXPECT_EQ(savedValue(dir, "wood"), "");
                 },
                 fullDisk});
  out.push_back({"disk_full_set",
                 [](const fs::path& dir) { ASSERT_EQ(game(dir, "set coin 31 {save}").code, 0); },
                 "set coin 5 {save}",
                 1,
                 {"could not write {dir}/save/progress.json"},
                 [](const fs::path& dir, const std::string&) { EXPECT_EQ(savedValue(dir, "coin"), "31"); },
                 fullDisk});

  // Scene files nested or listed beyond reason.
  out.push_back({"scene_10000_levels",
                 [](const fs::path& dir) {
                   std::string s = "{\"objects\": [";
                   for (int i = 0; i < 10000; ++i) s += "{\"name\": \"n\", \"children\": [";
                   for (int i = 0; i < 10000; ++i) s += "]}";
                   writeFile(dir / "deep.json", s + "]}");
                 },
                 "--headless --frames 1 --scene {dir}/deep.json {save}",
                 1,
                 {"{dir}/deep.json", "line 1, column", "nested more than"}});
  out.push_back({"scene_120_levels",
                 [](const fs::path& dir) {
                   std::string s = "{\"objects\": [";
                   for (int i = 0; i < 120; ++i) s += "{\"name\": \"n" + std::to_string(i) + "\", \"children\": [";
                   for (int i = 0; i < 120; ++i) s += "]}";
                   writeFile(dir / "deep.json", s + "]}");
                 },
                 "--headless --frames 1 --scene {dir}/deep.json {save}",
                 1,
                 {"{dir}/deep.json", "object 'n0/n1/n2", "children are nested more than 100 levels deep"}});
  out.push_back({"scene_long_list",
                 [](const fs::path& dir) {
                   std::string s = "{\"tags\": [";
                   for (int i = 0; i < kLongList; ++i) s += i ? ", {\"t\": 1}" : "{\"t\": 1}";
                   writeFile(dir / "long.json", s + "], \"objects\": []}");
                 },
                 // A guard against a parse that grows with the square of the list (tens of
                 // seconds here), not a measure of speed: bench_json measures that.
                 "--headless --frames 1 --scene {dir}/long.json {save}",
                 1,
                 {"{dir}/long.json", "tags: item 0"},
                 nullptr,
                 "",
                 15});

  // Input scripts and replays: every error names the file and the line or event.
  out.push_back({"script_number_overflow",
                 [](const fs::path& dir) { writeFile(dir / "bot.json", "[\n  {\"t\": 0, \"down\": [1e400, 3]}\n]"); },
                 "--headless --frames 5 --input {dir}/bot.json {save}",
                 2,
                 {"input script '{dir}/bot.json'", "line 2, column 21: number overflow parsing '1e400'"}});
  out.push_back({"replay_version_text",
                 [](const fs::path& dir) {
                   writeFile(dir / "bot.replay", "{\"replay\": \"crownhold-input-replay\", \"version\": \"1\"}\n");
                 },
                 "--headless --frames 5 --replay {dir}/bot.replay {save}",
                 2,
                 {"input replay '{dir}/bot.replay', line 1: version \"1\""}});
  return out;
}

class BadInputs : public ::testing::TestWithParam<BadInput> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("crownhold-bad-input-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_P(BadInputs, SayWhatIsWrongAndLoseNothing) {
  const BadInput& c = GetParam();
  if (c.prepare) c.prepare(dir);
  if (::testing::Test::HasFatalFailure()) return;
  BinaryRun r = runGameWithin(c.seconds, expand(c.args, dir), c.shellPrefix);
  ASSERT_NE(r.code, 124) << "the run did not end: " << r.out;
  EXPECT_EQ(r.code, c.code) << r.out;
  for (const std::string& s : c.says) EXPECT_NE(r.out.find(expand(s, dir)), std::string::npos) << expand(s, dir) << "\n" << r.out;
  if (c.check) c.check(dir, r.out);
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputs, ::testing::ValuesIn(cases()), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

}  // namespace
