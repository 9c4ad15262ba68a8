/*
 * Initialising sets a flag and logs a line, on every call.
 */
#include "platform/services/social_network.h"

#include "platform/core/log.h"

namespace ch {

void SocialNetwork::initialise() {
  initialised_ = true;
  logLine(log_, "social network: initialised (offline, no account)");
}

}  // namespace ch
