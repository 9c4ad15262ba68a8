#pragma once
// Plays back a replay file made by InputRecorder: frame by frame, the recorded input.  After
// its last line the last input carries over (held fingers stay down).
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>

#include "platform/input/input_source.h"

namespace ch {

class ReplayInputSource : public InputSource {
 public:
  // Throws std::runtime_error naming the file and line when it is not a replay file.
  explicit ReplayInputSource(const std::filesystem::path& file);
  // The same from a stream; `origin` names it in messages.
  ReplayInputSource(std::istream& in, const std::string& origin);
  InputState sample(uint64_t frame, double time) override;
  uint64_t lastFrame() const { return frames_.empty() ? 0 : frames_.rbegin()->first; }

 private:
  void read(std::istream& in, const std::string& origin);

  std::map<uint64_t, InputState> frames_;
  InputState state_;
};

}  // namespace ch
