#pragma once
// Application-wide settings that game code may change and the runner reads.
namespace ch {

class Application {
 public:
  // Frames per second the windowed runner paces itself to; 0 or less: as fast as it can.
  static inline int targetFrameRate = 60;
};

}  // namespace ch
