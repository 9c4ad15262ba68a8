#include "platform/services/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/log.h"

namespace ch {

std::filesystem::path Analytics::file() const { return saveDir_ / "analytics.jsonl"; }

void Analytics::initialise() {
  if (saveDir_.empty()) {
    logLine(log_, "analytics: no save directory named; events will not be kept");
    return;
  }
  initialise(saveDir_);
}

void Analytics::initialise(const std::filesystem::path& saveDir) {
  saveDir_ = saveDir;
  initialised_ = false;
  std::error_code ec;
  std::filesystem::create_directories(saveDir_, ec);
  if (ec) {
    logLine(log_, "analytics: cannot create '" + saveDir_.string() + "': " + ec.message() + "; events will not be kept");
    return;
  }
  initialised_ = true;
  logLine(log_, "analytics: initialised, events go to '" + file().string() + "'");
}

bool Analytics::progressionComplete(const std::string& progression) {
  if (!initialised_) {
    logLine(log_, "analytics: progression_complete '" + progression + "' before initialise; dropped");
    return false;
  }
  double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // dump() escapes whatever the name holds, so a line is always one valid JSON object.
  nlohmann::json line{{"event", "progression_complete"}, {"progression", progression}, {"time", now}};
  return append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool Analytics::append(const std::string& line) {
  const std::string path = file().string();
  // Non-blocking, so that a FIFO or device in the file's place cannot stall the game; anything
  // but a plain file is refused before a byte is written.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    logLine(log_, "analytics: cannot open '" + path + "': " + std::strerror(errno) + "; event dropped");
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    logLine(log_, "analytics: '" + path + "' is not a regular file; event dropped");
    return false;
  }
  // One write per line, so lines from an interrupted run are never spliced together.
  const std::string whole = line + '\n';
  ssize_t wrote = -1;
  do {
    wrote = ::write(fd, whole.data(), whole.size());
  } while (wrote < 0 && errno == EINTR);
  const int writeErrno = errno;
  ::close(fd);
  if (wrote != static_cast<ssize_t>(whole.size())) {
    logLine(log_, "analytics: writing '" + path + "' failed" +
                      (wrote < 0 ? std::string(": ") + std::strerror(writeErrno) : std::string()) + "; event dropped");
    return false;
  }
  return true;
}

}  // namespace ch
