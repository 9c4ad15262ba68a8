#pragma once
// Runs the real game executable with arguments and collects its exit code and output
// (standard output and error together).
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

struct BinaryRun {
  int code = -1;
  std::string out;
};

// Runs a shell command line and collects what it prints.
inline BinaryRun runCommand(const std::string& cmd) {
  BinaryRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline BinaryRun runGame(const std::string& args) { return runCommand(std::string(CROWNHOLD_BINARY) + " " + args + " 2>&1"); }

// The same under a time limit: a run that would hang is stopped after `seconds` (exit code
// 124) so that the test fails instead of waiting.  `shellPrefix` runs first in the same
// shell (for example resource limits: "ulimit -f 0; ").
inline BinaryRun runGameWithin(int seconds, const std::string& args, const std::string& shellPrefix = "") {
  return runCommand(shellPrefix + "timeout -k 2 " + std::to_string(seconds) + " " + std::string(CROWNHOLD_BINARY) + " " + args +
                    " 2>&1");
}

// The saved progress in `dir` as the game's `show-progress` prints it, key -> value (reals
// cut to whole numbers); `code` gets the command's exit code.
inline std::map<std::string, int> showProgress(const std::string& dir, int* code = nullptr) {
  BinaryRun shown = runGame("show-progress --save-dir " + dir);
  if (code) *code = shown.code;
  std::map<std::string, int> kv;
  std::istringstream lines(shown.out);
  std::string key, value;
  while (lines >> key >> value) kv[key] = static_cast<int>(std::stod(value));
  return kv;
}
