/*
 * Records that start-up reached the service by setting a flag and writing a log line.
 */
#include "platform/services/social_network.h"

#include "platform/core/log.h"

namespace ch {

void SocialNetwork::initialise() {
  initialised_ = true;
  logLine("social network: initialised (offline, no account)");
}

}  // namespace ch
