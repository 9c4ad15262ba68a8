#pragma once
// The analytics service.  Events go, one JSON object per line, to analytics.jsonl in the save
// directory.  Nothing here throws into the game: a failure is logged and the event dropped.
#include <filesystem>
#include <string>

namespace ch {

class Log;

// One per run: components reach it as scene().runtime().service<Analytics>().
class Analytics {
 public:
  // The runner names the save directory before the game starts.
  void setSaveDirectory(const std::filesystem::path& dir) { saveDir_ = dir; }
  // Starts the service in the save directory given before; logs and stays off without one.
  void initialise();
  void initialise(const std::filesystem::path& saveDir);
  bool initialised() const { return initialised_; }
  // Where its problems are logged (the runtime gives its own); none: standard error.
  void setLog(Log* log) { log_ = log; }
  std::filesystem::path file() const;

  // {"event":"progression_complete","progression":NAME,"time":SECONDS_SINCE_EPOCH}
  // Returns whether the line was written.
  bool progressionComplete(const std::string& progression);

 private:
  bool append(const std::string& line);
  std::filesystem::path saveDir_;
  bool initialised_ = false;
  Log* log_ = nullptr;
};

}  // namespace ch
