#pragma once
// Runs the real game executable with arguments and collects its exit code and output
// (standard output and error together).
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct BinaryRun {
  int code = -1;
  std::string out;
};

inline BinaryRun runGame(const std::string& args) {
  const std::string cmd = std::string(CROWNHOLD_BINARY) + " " + args + " 2>&1";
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
