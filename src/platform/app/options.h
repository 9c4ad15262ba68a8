#pragma once
// The command line of `crownhold`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ch {

// The longest run --seconds asks for (about 30 years of game time).
inline constexpr double kMaxSeconds = 1e9;

struct Options {
  enum class Command { Play, ShowProgress, SetKey, NewGame, Sandbox };
  Command command = Command::Play;

  std::string scene;    // empty: the build list's scene 0
  std::string saveDir;  // empty: the preference store's default directory
  bool headless = false;
  std::optional<int> frames;
  std::optional<double> seconds;
  uint64_t seed = 1;
  std::string inputScript;     // --input
  std::string recordFile;      // --record
  std::string replayFile;      // --replay
  bool bot = false;            // --bot: the player bot plays
  std::string botLog;          // --bot-log: its events, one JSON line each (empty: stdout)
  bool botGoals = false;       // --bot-goals: the log names each goal the bot sets out on
  std::string screenshotFile;  // --screenshot
  bool printHash = false;      // --hash
  bool quiet = false;          // --quiet: no per-second progress lines
  bool gles = false;           // --gles: draw with OpenGL ES 3.0 (the default where only ES is)
  bool mute = false;           // --mute: no sound card opened in a window
  std::string shadows;         // --shadows low|medium|high (empty: the platform's default)
  int width = 1280, height = 720;
  float dpi = 0.f;        // --dpi: pixels per inch of the screen, over what the display says
  bool dev = false;       // --dev: the developer windows open
  std::string inspect;    // --inspect PATH: the object the inspector shows
  std::string debugDraw;  // --debug-draw "layer,layer"

  // sandbox
  bool listScenarios = false;
  std::string scenario;

  // set-key
  std::string key;
  std::string value;
};

// Parses argv.  Returns nullopt after printing help (exitCode 0) or an error (exitCode 2).
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode);

}  // namespace ch
