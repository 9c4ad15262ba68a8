/*
 * Keeps development text in a run's bounded history and echoes it to standard error, or only
 * prints it when there is no Log.
 */
#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/runtime.h"

namespace ch {

void Log::line(const std::string& text) {
  // At 1000 lines the oldest 500 go, so 501 remain after this push.
  if (history_.size() >= 1000) history_.erase(history_.begin(), history_.begin() + 500);
  history_.push_back(text);
  if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
}

void Log::once(const std::string& key, const std::string& text) {
  if (said_.insert(key).second) line(text);
}

void logLine(Runtime& runtime, const std::string& line) { runtime.log().line(line); }

void logLine(Log* log, const std::string& line) {
  if (log) log->line(line);
  else logLine(line);
}

void logLine(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

}  // namespace ch
