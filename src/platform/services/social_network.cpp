#include "platform/services/social_network.h"

#include "platform/core/log.h"

namespace ch {

SocialNetwork& SocialNetwork::instance() {
  static SocialNetwork s;
  return s;
}

void SocialNetwork::initialise() {
  initialised_ = true;
  logLine("social network: initialised (offline, no account)");
}

}  // namespace ch
