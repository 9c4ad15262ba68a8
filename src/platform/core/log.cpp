/*
 * Keeps recent log lines in memory and echoes them to standard error unless that is turned off.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace ch {

namespace {
std::vector<std::string>& history() {
  static std::vector<std::string> h;
  return h;
}
bool& echo() {
  static bool e = true;
  return e;
}
}  // namespace

void logLine(const std::string& line) {
  auto& h = history();
  // Dropping 500 at once makes the costly shift rare; the 1001st line leaves 501.
  if (h.size() >= 1000) h.erase(h.begin(), h.begin() + 500);
  h.push_back(line);
  if (echo()) std::fprintf(stderr, "%s\n", line.c_str());
}

const std::vector<std::string>& logHistory() { return history(); }
void clearLogHistory() { history().clear(); }
void setLogEcho(bool e) { echo() = e; }

}  // namespace ch
