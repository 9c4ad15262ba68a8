/*
 * Turns the list of held pause reasons and a count of owed single frames into the length each
 * frame runs for, which beginFrame() hands out.
 */
#include "platform/core/time_control.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ch {

void TimeControl::pause(const std::string& reason) {
  if (reason.empty()) throw std::invalid_argument("pause: a pause needs a reason (\"menu\", \"background\", ...)");
  if (!pausedBy(reason)) reasons_.push_back(reason);
}

void TimeControl::resume(const std::string& reason) {
  reasons_.erase(std::remove(reasons_.begin(), reasons_.end(), reason), reasons_.end());
  // Steps not yet run are dropped with the last hold, so that the next pause stands still from its
  // first frame.
  if (reasons_.empty()) pendingSteps_ = 0;
}

bool TimeControl::pausedBy(const std::string& reason) const {
  return std::find(reasons_.begin(), reasons_.end(), reason) != reasons_.end();
}

void TimeControl::stepOneFrame(int frames) {
  if (paused() && frames > 0) pendingSteps_ += frames;
}

void TimeControl::setTimeScale(float scale) {
  // NaN compares false with both bounds, so the range tests alone would let it through.
  if (!std::isfinite(scale) || scale < kMinScale || scale > kMaxScale)
    throw std::invalid_argument("time scale " + std::to_string(scale) + " is outside " + std::to_string(kMinScale) + " to " +
                                std::to_string(kMaxScale));
  scale_ = scale;
}

double TimeControl::beginFrame(double realSeconds) {
  if (!paused()) return realSeconds;
  if (pendingSteps_ == 0) return 0;
  --pendingSteps_;
  return kStepSeconds;
}

}  // namespace ch
