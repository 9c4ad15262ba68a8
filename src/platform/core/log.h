#pragma once
// The development log: one text line at a time, to standard error and to a short in-memory
// history that tests and the developer windows read.
//
// Each run keeps its own (Runtime::log()), so two runs in one process never read or clear
// each other's lines.  Code that belongs to no run (the window's font, a replay file being
// written) logs with the plain logLine(line): standard error only.
#include <string>
#include <unordered_set>
#include <vector>

namespace ch {

class Runtime;

class Log {
 public:
  // Keeps the line (the last 1000) and prints it unless echo is off.
  void line(const std::string& text);
  // Logs `text` the first time `key` is given in this run; later calls are dropped (a
  // warning that would otherwise repeat every frame).
  void once(const std::string& key, const std::string& text);
  // Lines logged so far in this run.
  const std::vector<std::string>& history() const { return history_; }
  void clear() { history_.clear(); }
  // When false, lines are kept in the history but not printed (tests and benchmarks).
  void setEcho(bool echo) { echo_ = echo; }
  bool echo() const { return echo_; }

 private:
  std::vector<std::string> history_;
  std::unordered_set<std::string> said_;
  bool echo_ = true;
};

// A line of `runtime`'s log.
void logLine(Runtime& runtime, const std::string& line);
// A line of `log` when there is one, else of standard error alone.
void logLine(Log* log, const std::string& line);
// A line outside any run: standard error alone.
void logLine(const std::string& line);

}  // namespace ch
