#pragma once
// The frame-time readout: a smoothed frame time, shown as "12.3 ms (81 fps)" in a strip along
// the top of the screen, its height a fiftieth of the screen's, followed by what the last
// frame drew when a renderer draws ("12.3 ms (81 fps), 45 draws, 36.1k triangles").  Draws
// through the OverlayLabel on the same object.
#include <string>

#include "platform/core/component.h"

namespace ch {
class OverlayLabel;
}

class MobileUtileScript : public ch::Component {
  CH_COMPONENT(MobileUtileScript)
 public:
  static constexpr float smoothing = 0.1f;

  float deltaTime = 0.f;

  // The strip's height and font size in pixels for a screen `screenHeight` pixels high.
  static int overlaySize(int screenHeight) { return (2 * screenHeight) / 100; }
  // "{ms:0.0} ms ({fps:0.} fps)" for a smoothed frame time in seconds.
  static std::string readout(float seconds);
  // ", {draws} draws, {triangles} triangles" (thousands as 36.1k).
  static std::string drawnReadout(int drawCalls, long long triangles);

  void start() override;
  void frameStep() override;

 private:
  ch::OverlayLabel* label_ = nullptr;
};
