#include "platform/app/options.h"

#include <CLI/CLI.hpp>

namespace ch {

std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
  Options o;
  CLI::App app{"Crownhold: a small medieval kingdom to build and defend."};
  app.set_help_all_flag("--help-all", "Show help for every sub-command");

  app.add_option("--scene", o.scene, "Scene file to play (default: the build list's first scene)");
  app.add_option("--save-dir", o.saveDir, "Directory of the saved progress (default: $XDG_DATA_HOME/crownhold or ~/.local/share/crownhold)");
  app.add_flag("--headless", o.headless, "Run without a window, with a fixed frame time of 1/60 s");
  auto* frames = app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::PositiveNumber);
  auto* seconds = app.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(CLI::PositiveNumber);
  frames->excludes(seconds);
  app.add_option("--seed", o.seed, "Seed of the random source (default 1)");
  app.add_option("--input", o.inputScript, "Feed a pointer script (JSON, see docs/input-script.md)")->check(CLI::ExistingFile);
  app.add_option("--record", o.recordFile, "Record the pointer input of this run to a replay file");
  auto* replay = app.add_option("--replay", o.replayFile, "Play a recorded replay back")->check(CLI::ExistingFile);
  replay->excludes("--input");
  app.add_option("--screenshot", o.screenshotFile, "Render the last frame to this PNG file (use with --frames)");
  app.add_flag("--hash", o.printHash, "Print a hash of the final world state (placements, active flags, store)");
  app.add_flag("--quiet", o.quiet, "No progress line per simulated second in headless runs");
  app.add_option("--width", o.width, "Window width")->check(CLI::Range(64, 8192));
  app.add_option("--height", o.height, "Window height")->check(CLI::Range(64, 8192));

  app.fallthrough();  // --save-dir may follow the sub-command (subcommands inherit this)
  auto* show = app.add_subcommand("show-progress", "Print the saved progress as `key value` lines");
  auto* set = app.add_subcommand("set", "Set one saved value (integer, or real when it has a decimal point)");
  set->add_option("key", o.key, "Key, for example coin")->required();
  set->add_option("value", o.value, "Value, for example 500 or 1.5")->required();
  auto* fresh = app.add_subcommand("new-game", "Start a new game; the old save is moved aside, not deleted");
  app.require_subcommand(0, 1);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = app.exit(e);
    return std::nullopt;
  }
  if (*show) o.command = Options::Command::ShowProgress;
  if (*set) o.command = Options::Command::SetKey;
  if (*fresh) o.command = Options::Command::NewGame;
  exitCode = 0;
  return o;
}

}  // namespace ch
