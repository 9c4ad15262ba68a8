#pragma once
// Records a run's input, frame by frame, into a replay file: JSON lines, a header line and
// then one line per frame whose input differs from simply carrying the last one over.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/input/input_state.h"

namespace ch {

class InputRecorder {
 public:
  // Throws std::runtime_error naming the file when it cannot be created.
  explicit InputRecorder(const std::filesystem::path& file);
  void record(uint64_t frame, double time, const InputState& state);
  const std::filesystem::path& file() const { return file_; }
  uint64_t linesWritten() const { return lines_; }

 private:
  std::filesystem::path file_;
  std::ofstream out_;
  InputState carried_;
  bool any_ = false;
  uint64_t lines_ = 0;
};

}  // namespace ch
