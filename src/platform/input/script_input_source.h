#pragma once
// Input from a script: a JSON list of timed pointer and key events (docs/input-script.md),
// for tests and the bot.  Entries are timed either all by "t" (seconds) or all by "frame";
// a "drag" entry glides the pointer from where it was at the previous entry to its target,
// reached at the entry's time.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/input/input_source.h"

namespace ch {

class ScriptInputSource : public InputSource {
 public:
  // Throws std::runtime_error naming `origin`, the entry and what is wrong.
  ScriptInputSource(const std::string& jsonText, const std::string& origin);
  static ScriptInputSource fromFile(const std::filesystem::path& file);

  InputState sample(uint64_t frame, double time) override;
  // Every entry has been applied.
  bool finished() const { return next_ >= entries_.size(); }
  bool timedByFrame() const { return byFrame_; }

 private:
  struct Entry {
    double at = 0;
    InputEvent event;
    bool glide = false;    // drag: interpolated from the previous entry
    double from = 0;       // the previous entry's time
    Vec2 start{0.f, 0.f};  // the pointer position at the previous entry
  };
  std::vector<Entry> entries_;
  size_t next_ = 0;
  bool byFrame_ = false;
  InputState state_;
};

}  // namespace ch
