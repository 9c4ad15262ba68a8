#pragma once
// The development log: one text line at a time, to standard error and to a short
// in-memory history that tests can read.
#include <string>
#include <vector>

namespace ch {

void logLine(const std::string& line);
// Lines logged so far in this process (the last 1000).
const std::vector<std::string>& logHistory();
void clearLogHistory();
// When false, lines are kept in the history but not printed (tests and benchmarks).
void setLogEcho(bool echo);

}  // namespace ch
