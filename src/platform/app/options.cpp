#include "platform/app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace ch {

namespace {

// A whole number of frames: 1 or more, within the int range.
std::string checkFrames(const std::string& text) {
  int v = 0;
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Tested first because from_chars leaves v at 0 on overflow, and the next test would then call a
  // huge number no number at all.
  if (err == std::errc::result_out_of_range) return "'" + text + "' frames is too many (at most 2147483647)";
  // Comparing end with the end of the text refuses trailing characters: "12x" reads as 12 but
  // stops at the x.
  if (err != std::errc() || end != text.data() + text.size() || v < 1)
    return "'" + text + "' is not a number of frames (a whole number, 1 or more)";
  return {};
}

// Seconds of game time: finite and above 0; a run of 30 years is long enough.
std::string checkSeconds(const std::string& text) {
  char* end = nullptr;
  // strtod also accepts "inf" and "nan" and turns 1e999 into infinity, so the isfinite test below
  // is needed to refuse them.
  double v = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v <= 0)
    return "'" + text + "' is not a number of seconds (a finite number above 0)";
  if (v > kMaxSeconds) return "'" + text + "' seconds is too long (at most 1e9)";
  return {};
}

// A seed: a whole number from 0 to 2^64 - 1, no sign.
std::string checkSeed(const std::string& text) {
  // from_chars takes no minus sign for an unsigned type, so "-1" is refused instead of wrapping
  // round to 2^64 - 1. A value of 2^64 fails as out of range.
  uint64_t v = 0;
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || err != std::errc() || end != text.data() + text.size())
    return "'" + text + "' is not a seed (a whole number from 0 to 18446744073709551615)";
  return {};
}

// A scene path: something to open, not an empty word that would quietly mean the default.
std::string checkScene(const std::string& text) { return text.empty() ? "the scene path is empty" : std::string(); }

// The words after `set` are its key and value, whatever they look like: `set coin -inf` or
// `set coin --5` must reach the value check, not be taken for options.  Options of the game
// itself (`--save-dir DIR`) may stand among them.  Returns argv without the two words.
std::vector<char*> takeSetWords(const CLI::App& app, int argc, char** argv, Options& o, int& taken) {
  std::vector<char*> rest(argv, argv + argc);
  taken = 0;
  auto takesValue = [&](const std::string& word) {
    const CLI::Option* opt = app.get_option_no_throw(word.substr(0, word.find('=')));
    return opt && word.find('=') == std::string::npos && opt->get_expected_min() > 0;
  };
  auto known = [&](const std::string& word) {
    return word.rfind("--", 0) == 0 && app.get_option_no_throw(word.substr(0, word.find('='))) != nullptr;
  };
  size_t at = 1;
  for (; at < rest.size(); ++at) {
    const std::string word = rest[at];
    if (word == "set") break;
    if (word == "--") return rest;
    if (word.rfind("-", 0) != 0) return rest;  // another sub-command, or a stray word: CLI11 says
    if (takesValue(word)) ++at;
  }
  if (at >= rest.size()) return rest;
  for (size_t i = at + 1; i < rest.size() && taken < 2;) {
    const std::string word = rest[i];
    if (word == "-h" || word == "--help" || word == "--help-all") return rest;
    if (known(word)) {
      i += takesValue(word) ? 2 : 1;
      continue;
    }
    (taken == 0 ? o.key : o.value) = word;
    ++taken;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return rest;
}

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
  Options o;
  CLI::App app{"Crownhold: a small medieval kingdom to build and defend."};
  app.set_help_all_flag("--help-all", "Show help for every sub-command");

  app.add_option("--scene", o.scene, "Scene file to play (default: the build list's first scene)")
      ->check(CLI::Validator(checkScene, "FILE"));
  app.add_option("--save-dir", o.saveDir,
                 "Directory of the saved progress (default: $XDG_DATA_HOME/crownhold or ~/.local/share/crownhold)");
  app.add_flag("--headless", o.headless, "Run without a window, with a fixed frame time of 1/60 s");
  // Checked as text first, so that the messages say what a value must be.
  auto* frames = app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::Validator(checkFrames, "N >= 1"));
  auto* seconds =
      app.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(CLI::Validator(checkSeconds, "S > 0"));
  frames->excludes(seconds);
  app.add_option("--seed", o.seed, "Seed of the random source (default 1)")->check(CLI::Validator(checkSeed, "0..2^64-1"));
  app.add_option("--input", o.inputScript, "Feed a pointer script (JSON, see docs/input-script.md)")->check(CLI::ExistingFile);
  app.add_option("--record", o.recordFile, "Record the pointer input of this run to a replay file");
  auto* replay = app.add_option("--replay", o.replayFile, "Play a recorded replay back")->check(CLI::ExistingFile);
  replay->excludes("--input");
  auto* bot = app.add_flag("--bot", o.bot, "Let the player bot play (pointer input only, as a player would)");
  app.add_option("--bot-log", o.botLog, "With --bot: write one JSON line per event of play to FILE (default: standard output)")
      ->needs(bot);
  app.add_flag("--bot-goals", o.botGoals, "With --bot: log each goal the bot sets out on as well")->needs(bot);
  bot->excludes("--input")->excludes("--replay");
  app.add_option("--screenshot", o.screenshotFile, "Render the last frame to this PNG file (use with --frames)");
  app.add_flag("--hash", o.printHash, "Print a hash of the final world state (placements, active flags, store)");
  app.add_flag("--quiet", o.quiet, "No progress line per simulated second in headless runs");
  app.add_flag("--gles", o.gles, "Draw with OpenGL ES 3.0, as a phone does (else desktop OpenGL 3.3)");
  app.add_option("--shadows", o.shadows, "Shadow quality: low (phones), medium (the default) or high (the softest edges)")
      ->check(CLI::IsMember({"low", "medium", "high"}));
  app.add_flag("--mute", o.mute, "No sound in a window (headless runs are always silent)");
  app.add_flag("--dev", o.dev, "Open the developer windows (F1 opens and closes them in a window)");
  app.add_option("--inspect", o.inspect, "Open the developer windows with the object at this path selected");
  app.add_option("--debug-draw", o.debugDraw,
                 "Debug drawing layers to show, separated by commas (\"navigation mesh,trigger volumes\")");
  app.add_option("--width", o.width, "Window width")->check(CLI::Range(64, 8192));
  app.add_option("--height", o.height, "Window height")->check(CLI::Range(64, 8192));
  app.add_option("--dpi", o.dpi, "Pixels per inch of the screen (a phone's, say 400), over what the display says")
      ->check(CLI::Range(50.0, 1000.0));

  app.fallthrough();  // --save-dir may follow the sub-command (subcommands inherit this)
  auto* show = app.add_subcommand("show-progress", "Print the saved progress as `key value` lines");
  auto* set = app.add_subcommand("set", "Set one saved value (integer, or real when it has a decimal point)");
  // Taken from the command line before parsing (takeSetWords); these show them in the help and
  // catch a word too many.
  std::string extraKey, extraValue;
  auto* keyWord = set->add_option("key", extraKey, "Key, for example coin");
  auto* valueWord = set->add_option("value", extraValue, "Value, for example 500 or 1.5");
  auto* fresh = app.add_subcommand("new-game", "Start a new game; the old save is moved aside, not deleted");
  auto* sandbox =
      app.add_subcommand("sandbox", "Scenarios of the engine and the game, each loaded and run with pause, step and restart");
  sandbox->add_flag("--list", o.listScenarios, "Print the scenarios as `category/name` lines and exit");
  sandbox->add_option("scenario", o.scenario, "Start with this scenario (`category/name`)");
  app.require_subcommand(0, 1);

  int setWords = 0;
  std::vector<char*> args = takeSetWords(app, argc, argv, o, setWords);
  try {
    app.parse(static_cast<int>(args.size()), args.data());
    if (*set && setWords < 2 && !keyWord->count()) throw CLI::RequiredError(setWords ? "value" : "key");
    if (*set && (keyWord->count() || valueWord->count())) throw CLI::ExtrasError({keyWord->count() ? extraKey : extraValue});
  } catch (const CLI::ParseError& e) {
    // Help exits 0; every mistake on the command line is a usage error, status 2.
    exitCode = app.exit(e) == 0 ? 0 : 2;
    return std::nullopt;
  }
  if (*show) o.command = Options::Command::ShowProgress;
  if (*set) o.command = Options::Command::SetKey;
  if (*fresh) o.command = Options::Command::NewGame;
  if (*sandbox) o.command = Options::Command::Sandbox;
  if (!o.inspect.empty()) o.dev = true;
  exitCode = 0;
  return o;
}

}  // namespace ch
