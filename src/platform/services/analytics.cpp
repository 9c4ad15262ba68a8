#include "platform/services/analytics.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/log.h"

namespace ch {

std::filesystem::path Analytics::file() const { return saveDir_ / "analytics.jsonl"; }

void Analytics::initialise() {
  if (saveDir_.empty()) {
    logLine("analytics: no save directory named; events will not be kept");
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
    logLine("analytics: cannot create '" + saveDir_.string() + "': " + ec.message() + "; events will not be kept");
    return;
  }
  initialised_ = true;
  logLine("analytics: initialised, events go to '" + file().string() + "'");
}

bool Analytics::progressionComplete(const std::string& progression) {
  if (!initialised_) {
    logLine("analytics: progression_complete '" + progression + "' before initialise; dropped");
    return false;
  }
  double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // dump() escapes whatever the name holds, so a line is always one valid JSON object.
  nlohmann::json line{{"event", "progression_complete"}, {"progression", progression}, {"time", now}};
  return append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool Analytics::append(const std::string& line) {
  // Something other than a plain file in the log's place (a pipe nobody reads would hold the
  // game at the first zone upgrade): the event is dropped, the game goes on.
  std::error_code ec;
  const auto kind = std::filesystem::symlink_status(file(), ec).type();
  if (!ec && kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::not_found) {
    logLine("analytics: '" + file().string() + "' is not a plain file; event dropped");
    return false;
  }
  try {
    std::ofstream out(file(), std::ios::binary | std::ios::app);
    if (!out) {
      logLine("analytics: cannot open '" + file().string() + "'; event dropped");
      return false;
    }
    // One write per line, so lines from an interrupted run are never spliced together.
    std::string whole = line + '\n';
    out.write(whole.data(), static_cast<std::streamsize>(whole.size()));
    out.flush();
    if (!out) {
      logLine("analytics: writing '" + file().string() + "' failed; event dropped");
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    logLine(std::string("analytics: ") + e.what() + "; event dropped");
    return false;
  }
}

}  // namespace ch
